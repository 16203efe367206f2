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
    int i = 0, c = 0;
    while (i < nLen) {
        const int nStart = i;
        Step(pChars, nLen, i, c, nTabWidth);
        if (c > nTarget)
            return nStart;
    }
    return nLen;
}

void CLineLayout::ExpandTabs(const char* pChars, int nLen, int nStart, int nCount, int nTabWidth, std::string& strOut)
{
    strOut.clear();
    if (nCount <= 0)
        return;
    const char* pFirst = pChars + nStart;
    const char* pEnd = pFirst + nCount;
    const char* pTab = static_cast<const char*>(memchr(pFirst, '\t', nCount));
    if (!pTab) {
        strOut.assign(pFirst, pEnd);
        return;
    }
    int c = ColumnOfChar(pChars, nLen, nStart, nTabWidth);
    strOut.reserve(nCount + nTabWidth * 4);
    int i = nStart;
    const int nStop = nStart + nCount;
    while (i < nStop) {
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
