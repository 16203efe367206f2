// Plain-text matching within a line, as stored or by case folding.

#include "search/CPatternMatcher.h"

#include "base/CUnicode.h"
#include "base/CUtf8.h"

#include <algorithm>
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

bool IsAscii(const std::string& str)
{
    return std::all_of(str.begin(), str.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

bool IsUtf8(const std::string& str)
{
    const char* p = str.data();
    const char* pEnd = p + str.size();
    while (p < pEnd) {
        const int nLen = CUtf8::CharLength(p, pEnd);
        if (nLen == 1 && static_cast<unsigned char>(*p) >= 0x80)
            return false;
        p += nLen;
    }
    return true;
}

bool HasHighByte(const char* p, int nLen)
{
    for (int i = 0; i < nLen; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return true;
    return false;
}

// No UTF-8 sequence that starts in the three bytes before nAt runs over it.
bool IsCharStart(const char* pChars, int nLen, int nAt)
{
    for (int k = 1; k <= 3 && k <= nAt; ++k)
        if (CUtf8::CharLength(pChars + nAt - k, pChars + nLen) > k)
            return false;
    return true;
}

} // namespace

// A pattern that matches case and is UTF-8, or an ASCII one without case,
// is found by its bytes: none of its matches can start or end inside a
// character. Any other is compared character by character.
CPatternMatcher::CPatternMatcher(const char* pszPattern, bool bMatchCase)
    : m_strPattern(pszPattern), m_bMatchCase(bMatchCase)
{
    if (m_bMatchCase ? IsUtf8(m_strPattern) : IsAscii(m_strPattern)) {
        if (!m_bMatchCase)
            for (char& ch : m_strPattern)
                ch = FoldAscii(ch);
        m_bAlsoCharacters = !m_bMatchCase && m_strPattern.find_first_of("ks") != std::string::npos;
        if (m_bAlsoCharacters)
            PrepareCharacters(pszPattern);
        return;
    }
    m_mode = Mode::CHARACTERS;
    PrepareCharacters(pszPattern);
}

// The anchor is the first character of two or more bytes whose forms all
// have the same length, when every character before it has forms of one
// length too (so the match starts a known number of bytes before it);
// otherwise the first character, by its first byte alone.
void CPatternMatcher::PrepareCharacters(const char* pszPattern)
{
    const char* p = pszPattern;
    const char* pEnd = p + std::strlen(pszPattern);
    std::string arrForms[CUnicode::MAX_FORMS];
    bool bFixedSoFar = true;
    bool bAnchorChosen = false;
    int nOffset = 0;
    while (p < pEnd) {
        int nLen;
        const char32_t ch = CUnicode::CharAt(p, pEnd, nLen);
        const char32_t chCompared = m_bMatchCase ? ch : CUnicode::SimpleFold(ch);
        p += nLen;
        int nForms = 1;
        if (m_bMatchCase)
            arrForms[0] = CUnicode::Encode(ch);
        else
            CUnicode::FoldedForms(chCompared, arrForms, nForms);
        size_t nShortest = arrForms[0].size();
        size_t nLongest = nShortest;
        for (int i = 1; i < nForms; ++i) {
            nShortest = std::min(nShortest, arrForms[i].size());
            nLongest = std::max(nLongest, arrForms[i].size());
        }
        const bool bFixed = nShortest == nLongest;
        const bool bStrong = bFixedSoFar && bFixed && nShortest >= 2;
        if (!bAnchorChosen && (m_arrChars.empty() || bStrong)) {
            m_nAnchorOffset = nOffset;
            m_nAnchorSpan = bFixed ? static_cast<int>(nShortest) - 1 : 0;
            m_nAnchorForms = nForms;
            for (int i = 0; i < nForms; ++i) {
                m_achAnchorFirst[i] = static_cast<unsigned char>(arrForms[i].front());
                m_achAnchorLast[i] = static_cast<unsigned char>(arrForms[i][m_nAnchorSpan]);
            }
            bAnchorChosen = bStrong;
        }
        if (m_arrChars.empty())
            m_bCheckStart = ch >= CUnicode::BYTE_BASE + 0x80 && ch < CUnicode::BYTE_BASE + 0xC0;
        bFixedSoFar = bFixedSoFar && bFixed;
        nOffset += static_cast<int>(nShortest);
        m_nMinLength += static_cast<int>(nShortest);
        m_nMaxLength += static_cast<int>(nLongest);
        m_arrChars.push_back(chCompared);
    }
    m_bSharedFirst = std::all_of(m_achAnchorFirst, m_achAnchorFirst + m_nAnchorForms,
                                 [this](unsigned char b) { return b == m_achAnchorFirst[0]; });
}

bool CPatternMatcher::BytesMatchAt(const char* pAt) const
{
    const int nLen = static_cast<int>(m_strPattern.size());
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
int CPatternMatcher::FindBytes(const char* pChars, int nLen, int nFrom) const
{
    const int nPattern = static_cast<int>(m_strPattern.size());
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
            if (BytesMatchAt(pChars + k))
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
        if (BytesMatchAt(pChars + i))
            return i;
    return -1;
}

// An ASCII match whose place could hold an earlier match through a Kelvin
// sign or a long s is looked for again character by character, only where
// the text has bytes above 0x7F up to it.
int CPatternMatcher::FindFrom(const char* pChars, int nLen, int nFrom, int& nMatchLen, bool bNotEmptyAtFrom) const
{
    if (bNotEmptyAtFrom && m_strPattern.empty())
        nFrom = nFrom < nLen ? CUtf8::NextChar(pChars, nLen, nFrom) : nLen + 1;
    if (m_mode == Mode::CHARACTERS)
        return FindCharacters(pChars, nLen, nFrom, nMatchLen);
    const int nFound = FindBytes(pChars, nLen, nFrom);
    if (m_bAlsoCharacters) {
        const int nUpTo = nFound < 0 ? nLen : std::min(nLen, nFound + m_nMaxLength);
        if (HasHighByte(pChars + nFrom, nUpTo - nFrom))
            return FindCharacters(pChars, nLen, nFrom, nMatchLen);
    }
    nMatchLen = static_cast<int>(m_strPattern.size());
    return nFound;
}

// The bytes the pattern's characters take at nAt, or -1.
int CPatternMatcher::CharactersMatchAt(const char* pChars, int nLen, int nAt) const
{
    if (m_bCheckStart && !IsCharStart(pChars, nLen, nAt))
        return -1;
    int j = nAt;
    for (char32_t chWanted : m_arrChars) {
        if (j >= nLen)
            return -1;
        int nCharLen;
        char32_t ch = CUnicode::CharAt(pChars + j, pChars + nLen, nCharLen);
        if (!m_bMatchCase)
            ch = CUnicode::SimpleFold(ch);
        if (ch != chWanted)
            return -1;
        j += nCharLen;
    }
    return j - nAt;
}

// Candidates are the places of the anchor's first and last bytes, sixteen
// places at a time, in order, so the first that matches is the first match.
int CPatternMatcher::FindCharacters(const char* pChars, int nLen, int nFrom, int& nMatchLen) const
{
    if (m_arrChars.empty()) {
        nMatchLen = 0;
        return nFrom <= nLen ? nFrom : -1;
    }
    const int nFirst = nFrom + m_nAnchorOffset; // the first and last anchor places
    const int nLast = std::min(nLen - 1 - m_nAnchorSpan, nLen - m_nMinLength + m_nAnchorOffset);
    const auto tryAt = [&](int nAnchor) {
        const int nAt = nAnchor - m_nAnchorOffset;
        nMatchLen = CharactersMatchAt(pChars, nLen, nAt);
        return nMatchLen >= 0 ? nAt : -1;
    };
    int i = nFirst;
    if (m_bSharedFirst) {
        // memchr is the fastest scan there is for one byte; a capital and a
        // small letter of most scripts share their first byte.
        while (i <= nLast) {
            const void* pAt = std::memchr(pChars + i, m_achAnchorFirst[0], nLast + 1 - i);
            if (!pAt)
                return -1;
            i = static_cast<int>(static_cast<const char*>(pAt) - pChars);
            const auto b = static_cast<unsigned char>(pChars[i + m_nAnchorSpan]);
            for (int k = 0; k < m_nAnchorForms; ++k)
                if (b == m_achAnchorLast[k]) {
                    if (const int nAt = tryAt(i); nAt >= 0)
                        return nAt;
                    break;
                }
            ++i;
        }
        return -1;
    }
#ifdef __SSE2__
    __m128i vFirst[4], vLast[4];
    for (int k = 0; k < m_nAnchorForms; ++k) {
        vFirst[k] = _mm_set1_epi8(static_cast<char>(m_achAnchorFirst[k]));
        vLast[k] = _mm_set1_epi8(static_cast<char>(m_achAnchorLast[k]));
    }
    const auto candidates = [&](int nAt) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pChars + nAt));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pChars + nAt + m_nAnchorSpan));
        __m128i m = _mm_setzero_si128();
        for (int k = 0; k < m_nAnchorForms; ++k)
            m = _mm_or_si128(m, _mm_and_si128(_mm_cmpeq_epi8(a, vFirst[k]), _mm_cmpeq_epi8(b, vLast[k])));
        return static_cast<unsigned>(_mm_movemask_epi8(m));
    };
    for (; i + 15 <= nLast; i += 16)
        for (unsigned nMask = candidates(i); nMask; nMask &= nMask - 1)
            if (const int nAt = tryAt(i + __builtin_ctz(nMask)); nAt >= 0)
                return nAt;
#endif
    for (; i <= nLast; ++i) {
        const auto b = static_cast<unsigned char>(pChars[i]);
        for (int k = 0; k < m_nAnchorForms; ++k)
            if (b == m_achAnchorFirst[k] && static_cast<unsigned char>(pChars[i + m_nAnchorSpan]) == m_achAnchorLast[k]) {
                if (const int nAt = tryAt(i); nAt >= 0)
                    return nAt;
                break;
            }
    }
    return -1;
}
