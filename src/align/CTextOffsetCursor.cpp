// Walking a buffer's text by the parser's byte offsets.

#include "align/CTextOffsetCursor.h"

#include "textbuffer/CTextBuffer.h"

#include <cstring>

namespace {

// Whitespace as XML has it; a terminator is made of it too.
bool IsXmlSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

} // namespace

int CTextOffsetCursor::LineLength() const
{
    return m_buffer.LineLength(m_nLine);
}

// The last line counts 0, so the text ends with its last character whatever terminator it is
// flagged with.
int CTextOffsetCursor::TerminatorLength() const
{
    return m_nLine + 1 < m_buffer.LineCount() ? static_cast<int>(std::strlen(m_buffer.LineEndTextOf(m_nLine))) : 0;
}

bool CTextOffsetCursor::MoveTo(uint64_t nOffset)
{
    while (m_nOffset < nOffset) {
        const int nTotal = LineLength() + TerminatorLength();
        const uint64_t nLeft = static_cast<uint64_t>(nTotal - m_nChar);
        // Strictly less, so an offset just past a terminator lands on the next line. For "ab" with
        // a two-byte terminator, nLeft is 4 from column 0: offset 3 stays here with m_nChar 3,
        // offset 4 goes on to column 0 below.
        if (nOffset - m_nOffset < nLeft) {
            m_nChar += static_cast<int>(nOffset - m_nOffset);
            m_nOffset = nOffset;
            break;
        }
        // No line follows: the cursor stops at the end of the text, and the result is true only
        // when nOffset is exactly that end.
        if (m_nLine + 1 >= m_buffer.LineCount()) {
            m_nOffset += nLeft;
            m_nChar = nTotal;
            return m_nOffset == nOffset;
        }
        m_nOffset += nLeft;
        ++m_nLine;
        m_nChar = 0;
    }
    return true;
}

bool CTextOffsetCursor::SkipWhitespace(uint64_t nEnd)
{
    while (m_nOffset < nEnd) {
        const int nLength = LineLength();
        if (m_nChar < nLength) {
            const char* p = m_buffer.LineChars(m_nLine);
            // Whichever comes first, the line's end or nEnd, so the scan never reads past either.
            const int nStop = static_cast<int>(std::min<uint64_t>(nLength, m_nChar + (nEnd - m_nOffset)));
            int i = m_nChar;
            while (i < nStop && IsXmlSpace(p[i]))
                ++i;
            m_nOffset += static_cast<uint64_t>(i - m_nChar);
            m_nChar = i;
            if (i < nStop)
                return false;
            continue;
        }
        // A terminator is whitespace: the next line, or as far as nEnd.
        if (!MoveTo(std::min<uint64_t>(nEnd, m_nOffset + static_cast<uint64_t>(nLength + TerminatorLength() - m_nChar))))
            return false;
    }
    return true;
}

bool CTextOffsetCursor::StartsWith(const char* psz) const
{
    const size_t nLen = std::strlen(psz);
    const int nLength = LineLength();
    // Within a terminator m_nChar exceeds nLength, and the negative difference would turn into a
    // huge size_t; the first test keeps it from the cast.
    return m_nChar <= nLength && static_cast<size_t>(nLength - m_nChar) >= nLen
        && std::memcmp(m_buffer.LineChars(m_nLine) + m_nChar, psz, nLen) == 0;
}
