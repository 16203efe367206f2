// Reading a buffer's text forward from a position, for a bounded number of
// bytes.

#include "xpath/CTextCursor.h"

#include "textbuffer/CTextBuffer.h"

#include <algorithm>

namespace {

// A line outside the buffer reads as empty text, so the constructor and Next() can step past the
// last line without a check of their own.
std::string_view LineText(const CTextBuffer& text, int nLine)
{
    if (nLine < 0 || nLine >= text.LineCount())
        return {};
    return {text.LineChars(nLine), static_cast<size_t>(text.LineLength(nLine))};
}

bool IsContinuation(char ch)
{
    return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

} // namespace

CTextCursor::CTextCursor(const CTextBuffer& text, int nLine, int nColumn, size_t nMaxBytes)
    : m_text(text), m_nLines(text.LineCount()), m_nLine(std::max(nLine, 0)), m_nChar(0),
      m_strLine(LineText(text, m_nLine)), m_nLeft(nMaxBytes)
{
    // m_nChar is a byte offset while nColumn counts characters from 1, so nColumn - 1 whole UTF-8
    // characters are stepped over. In "éab", column 3 passes the two bytes of é and then a,
    // leaving m_nChar at 3. A column past the line's end stops at the end, and one below 1 stays
    // at the start.
    for (int nChars = 1; nChars < nColumn && static_cast<size_t>(m_nChar) < m_strLine.size(); ++nChars) {
        ++m_nChar;
        while (static_cast<size_t>(m_nChar) < m_strLine.size() && IsContinuation(m_strLine[m_nChar]))
            ++m_nChar;
    }
}

int CTextCursor::Column() const
{
    int nColumn = 1;
    for (int i = 0; i < m_nChar; ++i)
        nColumn += IsContinuation(m_strLine[i]) ? 0 : 1;
    return nColumn;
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
    // The line feed between two lines uses up one byte of the allowance like any other.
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
    // m_nChar never exceeds the line's size, so the first substr() cannot throw.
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
