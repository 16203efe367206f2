#include "xpath/CTextCursor.h"

#include "textbuffer/CTextBuffer.h"

#include <algorithm>

namespace {

std::string_view LineText(const CTextBuffer& text, int nLine)
{
    if (nLine < 0 || nLine >= text.LineCount())
        return {};
    return {text.LineChars(nLine), static_cast<size_t>(text.LineLength(nLine))};
}

} // namespace

CTextCursor::CTextCursor(const CTextBuffer& text, int nLine, int nChar, size_t nMaxBytes)
    : m_text(text), m_nLines(text.LineCount()), m_nLine(std::max(nLine, 0)), m_nChar(0),
      m_strLine(LineText(text, m_nLine)), m_nLeft(nMaxBytes)
{
    m_nChar = std::clamp(nChar, 0, static_cast<int>(m_strLine.size()));
}

char CTextCursor::Peek() const
{
    if (AtEnd())
        return 0;
    return static_cast<size_t>(m_nChar) < m_strLine.size() ? m_strLine[m_nChar] : '\n';
}

void CTextCursor::Next()
{
    if (AtEnd())
        return;
    --m_nLeft;
    if (static_cast<size_t>(m_nChar) < m_strLine.size()) {
        ++m_nChar;
        return;
    }
    ++m_nLine;
    m_nChar = 0;
    m_strLine = LineText(m_text, m_nLine);
}

bool CTextCursor::LooksAt(std::string_view str) const
{
    return !AtEnd() && m_strLine.substr(m_nChar).substr(0, str.size()) == str;
}

void CTextCursor::Skip(size_t nBytes)
{
    for (size_t i = 0; i < nBytes; ++i)
        Next();
}

bool CTextCursor::SkipPast(std::string_view str)
{
    while (!AtEnd()) {
        if (LooksAt(str)) {
            Skip(str.size());
            return true;
        }
        Next();
    }
    return false;
}
