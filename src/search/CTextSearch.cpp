// Searching the buffer's lines forwards or backwards over a range of positions.

#include "search/CTextSearch.h"

#include "base/CUtf8.h"
#include "search/CPatternMatcher.h"
#include "search/CRegexMatcher.h"
#include "search/SearchOptions.h"
#include "textbuffer/CTextBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>

// A line outside the text reads as empty, so a range or start that an edit
// left behind finds nothing there instead of failing.
int CTextSearch::LengthOf(int nLine) const
{
    return nLine >= 0 && nLine < m_buffer.LineCount() ? m_buffer.LineLength(nLine) : 0;
}

const char* CTextSearch::CharsOf(int nLine) const
{
    return nLine >= 0 && nLine < m_buffer.LineCount() ? m_buffer.LineChars(nLine) : "";
}

std::unique_ptr<CLineMatcher> CTextSearch::MakeMatcher(const std::string& strPattern, uint32_t dwOptions,
                                                      std::string* pstrError)
{
    if (!(dwOptions & SEARCH_REGEX))
        return std::make_unique<CPatternMatcher>(strPattern.c_str(), dwOptions & SEARCH_MATCH_CASE);
    auto pRegex = std::make_unique<CRegexMatcher>(strPattern, dwOptions & SEARCH_MATCH_CASE);
    if (pRegex->IsValid())
        return pRegex;
    if (pstrError)
        *pstrError = pRegex->ErrorText();
    return nullptr;
}

bool CTextSearch::FindInText(const char* pszPattern, CPoint ptStart, uint32_t dwOptions, bool bWrap,
                             CPoint& ptFound, int* pnFoundLength) const
{
    const std::unique_ptr<CLineMatcher> pMatcher = MakeMatcher(pszPattern, dwOptions);
    return pMatcher && FindInText(*pMatcher, ptStart, dwOptions, bWrap, ptFound, pnFoundLength);
}

bool CTextSearch::FindInRange(const char* pszPattern, CPoint ptStart, CPoint ptRangeStart, CPoint ptRangeEnd,
                              uint32_t dwOptions, bool bWrap, CPoint& ptFound, int* pnFoundLength) const
{
    const std::unique_ptr<CLineMatcher> pMatcher = MakeMatcher(pszPattern, dwOptions);
    return pMatcher
        && FindInRange(*pMatcher, ptStart, ptRangeStart, ptRangeEnd, dwOptions, bWrap, ptFound, pnFoundLength);
}

bool CTextSearch::FindInText(const CLineMatcher& matcher, CPoint ptStart, uint32_t dwOptions, bool bWrap,
                             CPoint& ptFound, int* pnFoundLength) const
{
    const int nLast = m_buffer.LineCount() - 1;
    if (nLast < 0)
        return false;
    return FindInRange(matcher, ptStart, CPoint(0, 0), CPoint(m_buffer.LineLength(nLast), nLast), dwOptions, bWrap,
                       ptFound, pnFoundLength);
}

bool CTextSearch::FindInRange(const CLineMatcher& matcher, CPoint ptStart, CPoint ptRangeStart, CPoint ptRangeEnd,
                              uint32_t dwOptions, bool bWrap, CPoint& ptFound, int* pnFoundLength) const
{
    if (ptRangeStart == ptRangeEnd)
        return false;
    if (ptStart < ptRangeStart)
        ptStart = ptRangeStart;
    const bool bWholeWord = dwOptions & SEARCH_WHOLE_WORD;
    int nFoundLength = 0;
    const bool bFound = dwOptions & SEARCH_UP
        ? FindBackward(matcher, bWholeWord, ptStart, ptRangeStart, ptRangeEnd, bWrap, ptFound, nFoundLength)
        : FindForward(matcher, dwOptions, ptStart, ptRangeStart, ptRangeEnd, bWrap, ptFound, nFoundLength);
    if (bFound && pnFoundLength)
        *pnFoundLength = nFoundLength;
    return bFound;
}

// A match is accepted when it starts before the range end; it may run past
// it. With bWrap the range is searched once more from its start.
bool CTextSearch::FindForward(const CLineMatcher& matcher, uint32_t dwOptions, CPoint ptStart, CPoint ptRangeStart,
                              CPoint ptRangeEnd, bool bWrap, CPoint& ptFound, int& nFoundLength) const
{
    const bool bWholeWord = dwOptions & SEARCH_WHOLE_WORD;
    int x = ptStart.x;
    int y = ptStart.y;
    bool bFirstPass = true;
    for (;;) {
        for (; y <= ptRangeEnd.y; x = 0, ++y) {
            const int n = LengthOf(y);
            if (n - x <= 0 && !(dwOptions & SEARCH_REGEX))
                continue;
            const bool bNotEmpty = (dwOptions & SEARCH_NOT_EMPTY_AT_START) && bFirstPass && CPoint(x, y) == ptStart;
            const int c = matcher.FindInPart(CharsOf(y), n, std::min(x, n), bWholeWord, nFoundLength, bNotEmpty);
            if (c < 0)
                continue;
            // A match of no characters at a range end that ends its line
            // (such as $) is the line's last place, not beyond the range.
            if (y == ptRangeEnd.y && c >= ptRangeEnd.x && !(c == n && nFoundLength == 0 && ptRangeEnd.x == n))
                break;
            ptFound = CPoint(c, y);
            return true;
        }
        if (!bWrap)
            return false;
        bWrap = false;
        bFirstPass = false;
        x = ptRangeStart.x;
        y = ptRangeStart.y;
    }
}

// The previous match: the last one that starts before the start position
// on its line, then the last one of each line above, down to the range
// start; with bWrap once more from the range end.
bool CTextSearch::FindBackward(const CLineMatcher& matcher, bool bWholeWord, CPoint ptStart, CPoint ptRangeStart,
                               CPoint ptRangeEnd, bool bWrap, CPoint& ptFound, int& nFoundLength) const
{
    if (ptRangeEnd < ptStart)
        ptStart = ptRangeEnd;
    int nBefore = ptStart.x;
    int y = ptStart.y;
    for (;;) {
        for (; y >= ptRangeStart.y; --y, nBefore = -1) {
            const int nFrom = y == ptRangeStart.y ? ptRangeStart.x : 0;
            const int c = LastMatchBefore(matcher, bWholeWord, y, nFrom, nBefore, nFoundLength);
            if (c >= 0) {
                ptFound = CPoint(c, y);
                return true;
            }
        }
        if (!bWrap)
            return false;
        bWrap = false;
        nBefore = ptRangeEnd.x;
        y = ptRangeEnd.y;
    }
}

// Accepted matches of line nLine from nFrom on are those a forward search
// meets stepping one character past each; the last that starts before
// nBefore (-1: anywhere in the line), or -1.
int CTextSearch::LastMatchBefore(const CLineMatcher& matcher, bool bWholeWord, int nLine, int nFrom,
                                 int nBefore, int& nFoundLength) const
{
    const char* pChars = CharsOf(nLine);
    int nLen = LengthOf(nLine);
    if (nFrom >= nLen)
        return -1;
    if (const void* pNul = std::memchr(pChars + nFrom, 0, nLen - nFrom))
        nLen = static_cast<int>(static_cast<const char*>(pNul) - pChars);
    if (nBefore < 0 || nBefore > nLen)
        nBefore = nLen;
    int nLastFound = -1;
    for (int x = nFrom; x < nBefore;) {
        int nLength;
        const int c = matcher.FindInPart(pChars, nLen, x, bWholeWord, nLength);
        if (c < 0 || c >= nBefore)
            break;
        nLastFound = c;
        nFoundLength = nLength;
        x = CUtf8::NextChar(pChars, nLen, c);
    }
    return nLastFound;
}

int CTextSearch::FindInLine(const char* pszLine, const char* pszPattern, bool bWholeWord)
{
    int nLength;
    return CPatternMatcher(pszPattern, true).FindInPart(pszLine, static_cast<int>(std::strlen(pszLine)), 0,
                                                       bWholeWord, nLength);
}
