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

// Every style's terminator holds exactly one LF, so the lines found are
// those between the LFs that end one: after a CR LF file's LF one CR before
// it is dropped with it; in a LF CR file an LF ends a line only when a CR
// follows it.
bool CLineSplitter::Split(char* pch, size_t nLen, int nLineEnd, TextLineTable& arrLines)
{
    if (nLen == 0) {
        arrLines.emplace_back("", 0); // an empty file has no bytes to point into
        return true;
    }
    const size_t nMaxLines = CountLineFeeds(pch, nLen) + 1;
    if (nMaxLines > static_cast<size_t>(INT_MAX)) {
        errno = EFBIG;
        return false;
    }
    arrLines.reserve(arrLines.size() + nMaxLines);
    char* pStart = pch;
    char* const pEnd = pch + nLen;
    char* pSearch = pch;
    for (;;) {
        char* pLF = static_cast<char*>(std::memchr(pSearch, '\n', pEnd - pSearch));
        if (!pLF)
            break;
        pSearch = pLF + 1;
        char* pLineEnd = pLF;
        char* pNext = pLF + 1;
        if (nLineEnd == LINEEND_LFCR) {
            if (pNext == pEnd || *pNext != '\r')
                continue;
            ++pNext;
        } else if (nLineEnd == LINEEND_CRLF && pLineEnd > pStart && pLineEnd[-1] == '\r') {
            --pLineEnd;
        }
        if (pLineEnd - pStart > TEXTLINE::kMaxLength) {
            errno = EFBIG;
            return false;
        }
        arrLines.push_back(TEXTLINE::InLoadedText(pStart, static_cast<int>(pLineEnd - pStart)));
        pStart = pSearch = pNext;
    }
    if (pEnd - pStart > TEXTLINE::kMaxLength) {
        errno = EFBIG;
        return false;
    }
    arrLines.push_back(TEXTLINE::InLoadedText(pStart, static_cast<int>(pEnd - pStart)));
    return true;
}
