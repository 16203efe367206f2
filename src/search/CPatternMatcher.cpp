#include "search/CPatternMatcher.h"

#include "search/CWordRule.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

char FoldAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + ('a' - 'A')) : ch;
}

bool IsAsciiLetter(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

} // namespace

CPatternMatcher::CPatternMatcher(const char* pszPattern, bool bMatchCase)
    : m_strPattern(pszPattern), m_bMatchCase(bMatchCase)
{
    if (!m_bMatchCase)
        for (char& ch : m_strPattern)
            ch = FoldAscii(ch);
}

bool CPatternMatcher::MatchesAt(const char* pAt) const
{
    const int nLen = Length();
    if (m_bMatchCase)
        return std::memcmp(pAt, m_strPattern.data(), nLen) == 0;
    for (int i = 0; i < nLen; ++i)
        if (FoldAscii(pAt[i]) != m_strPattern[i])
            return false;
    return true;
}

// Candidates are the places where the pattern's first and last bytes both
// match, sixteen places at a time; only those are compared in full. A
// letter matches either case by setting bit 0x20, which turns no other byte
// into a letter.
int CPatternMatcher::FindFrom(const char* pChars, int nLen, int nFrom) const
{
    const int nPattern = Length();
    const int nLast = nLen - nPattern; // the last possible start
    if (nPattern == 0)
        return nFrom <= nLen ? nFrom : -1;
    int i = nFrom;
#ifdef __SSE2__
    const char chFirst = m_strPattern.front();
    const char chLast = m_strPattern.back();
    const __m128i vFirst = _mm_set1_epi8(chFirst);
    const __m128i vLast = _mm_set1_epi8(chLast);
    const __m128i vFoldFirst = _mm_set1_epi8(!m_bMatchCase && IsAsciiLetter(chFirst) ? 0x20 : 0);
    const __m128i vFoldLast = _mm_set1_epi8(!m_bMatchCase && IsAsciiLetter(chLast) ? 0x20 : 0);
    const auto candidates = [&](int nAt) {
        const __m128i a = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pChars + nAt)), vFoldFirst);
        const __m128i b = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(pChars + nAt + nPattern - 1)), vFoldLast);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, vFirst), _mm_cmpeq_epi8(b, vLast))));
    };
    const auto firstMatch = [&](int nAt, unsigned nMask) {
        for (; nMask; nMask &= nMask - 1) {
            const int k = nAt + __builtin_ctz(nMask);
            if (MatchesAt(pChars + k))
                return k;
        }
        return -1;
    };
    if (nLast - i >= 15) {
        for (; i + 15 <= nLast; i += 16)
            if (const int k = firstMatch(i, candidates(i)); k >= 0)
                return k;
        // The last block overlaps the one before; places already seen are
        // masked off.
        if (i <= nLast)
            return firstMatch(nLast - 15, candidates(nLast - 15) & (0xFFFFu << (i - (nLast - 15))));
        return -1;
    }
#endif
    for (; i <= nLast; ++i)
        if (MatchesAt(pChars + i))
            return i;
    return -1;
}

bool CPatternMatcher::IsWholeWord(const char* pChars, int nEnd, int nPartStart, int nAt) const
{
    if (nAt > nPartStart && CWordRule::IsWordChar(pChars[nAt - 1]))
        return false;
    const int nAfter = nAt + Length();
    return nAfter >= nEnd || !CWordRule::IsWordChar(pChars[nAfter]);
}

// The NUL byte that ends the part is looked for only once an occurrence is
// found, so lines without one cost a single pass.
int CPatternMatcher::FindInPart(const char* pChars, int nLen, int nFrom, bool bWholeWord) const
{
    int nEnd = nLen;
    bool bEndKnown = false;
    int s = nFrom;
    for (;;) {
        const int p = FindFrom(pChars, nEnd, s);
        if (p < 0)
            return -1;
        if (!bEndKnown) {
            bEndKnown = true;
            if (const void* pNul = std::memchr(pChars + nFrom, 0, nLen - nFrom)) {
                nEnd = static_cast<int>(static_cast<const char*>(pNul) - pChars);
                if (p + Length() > nEnd)
                    continue;
            }
        }
        if (!bWholeWord || IsWholeWord(pChars, nEnd, s, p))
            return p;
        s = p + 1;
    }
}
