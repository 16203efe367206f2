// What every matcher shares: the accepted match within the part of a line a
// search may use.

#include "search/CLineMatcher.h"

#include "base/CUtf8.h"
#include "base/CWordRule.h"

#include <cstring>

// The NUL byte that ends the part is looked for only once a match is found,
// so lines without one cost a single pass. After a passed-over match the
// search goes on one character after its start.
int CLineMatcher::FindInPart(const char* pChars, int nLen, int nFrom, bool bWholeWord, int& nMatchLen,
                             bool bNotEmptyAtFrom) const
{
    int nEnd = nLen;
    bool bEndKnown = false;
    int s = nFrom;
    for (;;) {
        const int p = FindFrom(pChars, nEnd, s, nMatchLen, bNotEmptyAtFrom && s == nFrom);
        if (p < 0)
            return -1;
        if (!bEndKnown) {
            bEndKnown = true;
            if (const void* pNul = std::memchr(pChars + nFrom, 0, nLen - nFrom)) {
                nEnd = static_cast<int>(static_cast<const char*>(pNul) - pChars);
                if (p + nMatchLen > nEnd)
                    continue;
            }
        }
        const int nAfter = p + nMatchLen;
        const bool bWhole = !(p > s && CWordRule::IsWordCharBefore(pChars, p))
            && (nAfter >= nEnd || !CWordRule::IsWordCharAt(pChars, nEnd, nAfter));
        if (!bWholeWord || bWhole)
            return p;
        if (p >= nEnd)
            return -1;
        s = CUtf8::NextChar(pChars, nEnd, p);
    }
}
