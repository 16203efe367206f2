// The lines of a text being inserted, one after the other.

#include "textbuffer/TextSegments.h"

#include "textbuffer/TextBufferDefs.h"

#include <cstring>

// Both classes hand out views into the source text without copying, and give one final segment,
// perhaps empty, before returning false. Here "a", CR LF, "b", CR yields "a", "b" and an empty
// line. The text must outlive the views.
bool CLineEndSegments::Next(std::string_view& seg)
{
    if (m_bDone)
        return false;
    const char* pEnd = strchrnul(m_pch, '\r');
    seg = std::string_view(m_pch, static_cast<size_t>(pEnd - m_pch));
    m_pch = pEnd;
    if (*m_pch == '\0') {
        m_bDone = true;
        return true;
    }
    ++m_pch;
    if (*m_pch == '\n')
        ++m_pch;
    return true;
}

bool CBreakSegments::Next(std::string_view& seg)
{
    if (m_bDone)
        return false;
    ++m_nGiven;
    if (m_nNext == m_arrBreaks.size()) {
        seg = m_text.substr(m_nPos);
        m_bDone = true;
        return true;
    }
    const size_t nBreak = static_cast<size_t>(m_arrBreaks[m_nNext++]);
    seg = m_text.substr(m_nPos, nBreak - m_nPos);
    m_nPos = nBreak + 2;
    return true;
}

// Segment k follows break k - 1.
uint32_t CBreakSegments::LineEndBits() const
{
    if (m_nGiven < 2 || m_nGiven - 2 >= m_arrLineEnds.size())
        return 0;
    // The second segment reads entry 0, as the first has no break before it.
    return static_cast<uint32_t>(m_arrLineEnds[m_nGiven - 2]) << LINE_END_SHIFT;
}
