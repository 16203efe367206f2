// Splitting a loaded file's bytes into lines, a piece at a time.

#include "textbuffer/LineSplitter.h"

#include "textbuffer/TextBufferDefs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

int CLineSplitter::DetectLineEnd(const char* pch, size_t nLen)
{
    const char* pLF = nLen ? static_cast<const char*>(std::memchr(pch, '\n', nLen)) : nullptr;
    if (!pLF)
        return LINEEND_CRLF;
    const size_t i = static_cast<size_t>(pLF - pch);
    // An LF in the first chunk is judged within that chunk only, as it
    // always was; past it, the whole text is there to look at.
    const size_t nEnd = i < kDetectLength ? std::min(nLen, kDetectLength) : nLen;
    if (i > 0 && pch[i - 1] == '\r')
        return LINEEND_CRLF;
    if (i + 1 < nEnd && pch[i + 1] == '\r')
        return LINEEND_LFCR;
    return LINEEND_LF;
}

size_t CLineSplitter::CountLineFeeds(const char* pch, size_t nLen)
{
    size_t nCount = 0;
    const char* pEnd = pch + nLen;
    while (pch < pEnd) {
        const char* pLF = static_cast<const char*>(std::memchr(pch, '\n', pEnd - pch));
        if (!pLF)
            break;
        ++nCount;
        pch = pLF + 1;
    }
    return nCount;
}

CLineSplitter::CLineSplitter(char* pch, size_t nLen, int nLineEnd, TextLineTable& arrLines)
    : m_pch(pch), m_pEnd(pch + nLen), m_nLineEnd(nLineEnd), m_arrLines(arrLines), m_pStart(pch), m_pSearch(pch)
{
}

bool CLineSplitter::Reserve(size_t nLineFeeds)
{
    if (nLineFeeds >= static_cast<size_t>(INT_MAX)) {
        errno = EFBIG;
        return false;
    }
    m_arrLines.reserve(m_arrLines.size() + nLineFeeds + 1);
    return true;
}

// Every style's terminator holds exactly one LF, and every LF ends a line,
// with the terminator it stands in: a CR before it makes a CR LF, one after
// it a LF CR (in a LF CR text first; elsewhere unless that CR starts a CR
// LF), else it is a lone LF. So a text of one style splits as it always did.
bool CLineSplitter::SplitTo(size_t nTo)
{
    if (m_pch == m_pEnd) {
        m_arrLines.emplace_back("", 0); // an empty file has no bytes to point into
        return true;
    }
    char* const pTo = m_pch + nTo;
    while (m_pSearch < pTo) {
        char* pLF = static_cast<char*>(std::memchr(m_pSearch, '\n', pTo - m_pSearch));
        if (!pLF)
            break;
        char* pLineEnd = pLF;
        char* pNext = pLF + 1;
        int nStyle = LINEEND_LF;
        if (m_nLineEnd == LINEEND_LFCR && pNext != m_pEnd && *pNext == '\r') {
            nStyle = LINEEND_LFCR;
            ++pNext;
        } else if (pLineEnd > m_pStart && pLineEnd[-1] == '\r') {
            nStyle = LINEEND_CRLF;
            --pLineEnd;
        } else if (pNext != m_pEnd && *pNext == '\r' && (pNext + 1 == m_pEnd || pNext[1] != '\n')) {
            nStyle = LINEEND_LFCR;
            ++pNext;
        }
        if (!AddLine(m_pStart, pLineEnd, LineEndBits(nStyle, m_nLineEnd)))
            return false;
        m_pStart = m_pSearch = pNext;
    }
    m_pSearch = std::max(m_pSearch, pTo);
    return pTo != m_pEnd || AddLine(m_pStart, m_pEnd, 0);
}

bool CLineSplitter::AddLine(char* pStart, char* pEnd, uint32_t dwLineEnd)
{
    if (pEnd - pStart > TEXTLINE::kMaxLength) {
        errno = EFBIG;
        return false;
    }
    m_arrLines.push_back(TEXTLINE::InLoadedText(pStart, static_cast<int>(pEnd - pStart), dwLineEnd));
    return true;
}
