#include "textview/CLineLayout.h"

#include "platform/CUtf8.h"

#include <cstring>

namespace {

// Steps over one character from byte i at column c.
inline void Step(const char* pChars, int nLen, int& i, int& c, int nTabWidth)
{
    const char ch = pChars[i];
    if (ch == '\t') {
        c += nTabWidth - c % nTabWidth;
        ++i;
    } else if (static_cast<unsigned char>(ch) < 0x80) {
        ++c;
        ++i;
    } else {
        const int n = CUtf8::CharLength(pChars + i, pChars + nLen);
        c += CUtf8::CharCells(pChars + i, n);
        i += n;
    }
}

} // namespace

int CLineLayout::ColumnOfChar(const char* pChars, int nLen, int n, int nTabWidth)
{
    if (n > nLen)
        n = nLen;
    int i = 0, c = 0;
    while (i < n)
        Step(pChars, nLen, i, c, nTabWidth);
    return c;
}

int CLineLayout::LineColumns(const char* pChars, int nLen, int nTabWidth)
{
    return ColumnOfChar(pChars, nLen, nLen, nTabWidth);
}

int CLineLayout::CharAtColumn(const char* pChars, int nLen, int nTarget, int nTabWidth)
{
    if (nTarget <= 0)
        return 0;
    int i = 0, c = 0;
    while (i < nLen) {
        const int nStart = i;
        Step(pChars, nLen, i, c, nTabWidth);
        if (c >= nTarget)
            return c - nTabWidth / 2 < nTarget ? i : nStart;
    }
    return nLen;
}

int CLineLayout::CharCoveringColumn(const char* pChars, int nLen, int nTarget, int nTabWidth)
{
    int nColumn = 0;
    return CharCoveringColumnFrom(pChars, nLen, 0, nColumn, nTarget, nTabWidth);
}

int CLineLayout::CharCoveringColumnFrom(const char* pChars, int nLen, int nFrom, int& nColumn, int nTarget,
                                        int nTabWidth)
{
    int i = nFrom, c = nColumn;
    while (i < nLen) {
        const int nStart = i, nStartColumn = c;
        Step(pChars, nLen, i, c, nTabWidth);
        if (c > nTarget) {
            nColumn = nStartColumn;
            return nStart;
        }
    }
    nColumn = c;
    return nLen;
}

void CLineLayout::ExpandTabs(const char* pChars, int nLen, int nStart, int nCount, int nTabWidth, std::string& strOut)
{
    if (nCount <= 0) {
        strOut.clear();
        return;
    }
    ExpandTabsFrom(pChars, nStart, nCount, ColumnOfChar(pChars, nLen, nStart, nTabWidth), nTabWidth, strOut);
}

void CLineLayout::ExpandTabsFrom(const char* pChars, int nStart, int nCount, int nColumn, int nTabWidth,
                                 std::string& strOut)
{
    strOut.clear();
    if (nCount <= 0)
        return;
    const char* pFirst = pChars + nStart;
    if (!memchr(pFirst, '\t', nCount)) {
        strOut.assign(pFirst, pFirst + nCount);
        return;
    }
    int c = nColumn;
    const int nStop = nStart + nCount;
    for (int i = nStart; i < nStop;) {
        if (pChars[i] == '\t') {
            const int nBlanks = nTabWidth - c % nTabWidth;
            strOut.append(nBlanks, ' ');
            c += nBlanks;
            ++i;
        } else {
            const int nFrom = i;
            Step(pChars, nStop, i, c, nTabWidth); // a piece never takes bytes past its end
            strOut.append(pChars + nFrom, pChars + i);
        }
    }
}
