// Screen columns of a line's characters: tabs, wide characters and positions.

#include "textview/CLineLayout.h"

#include "base/CUtf8.h"

#include <cstdint>
#include <cstring>

namespace {

// Steps over one character from byte i at column c.
inline void Step(const char* pChars, int nLen, int& i, int& c, int nTabWidth)
{
    const char ch = pChars[i];
    if (ch == '\t') {
        // A tab that starts on a stop takes a full tab: with width 4, column 5 goes to 8 and
        // column 8 to 12. nTabWidth must not be zero.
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

// Length of the run of ASCII bytes other than a tab at p, at most nMax.
int PlainRun(const char* p, int nMax)
{
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    int n = 0;
    // Words are loaded only while eight bytes remain, so nothing past nMax is read; memcpy allows
    // any alignment.
    for (; n + 8 <= nMax; n += 8) {
        uint64_t w;
        std::memcpy(&w, p + n, 8);
        const uint64_t tabs = w ^ (kOnes * '\t'); // a zero byte where a tab was
        // The lowest marked byte is the first stop (marks above it may be
        // false); the first byte in memory is the lowest.
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
        // Subtracting one from a zero byte borrows into its high bit, which marks a tab, while w
        // itself marks bytes from 0x80 up. When the lowest mark is bit 31, 31 / 8 gives byte 3.
        const uint64_t stops = (w | ((tabs - kOnes) & ~tabs)) & kHighBits;
        if (stops)
            return n + __builtin_ctzll(stops) / 8;
    }
    while (n < nMax && static_cast<unsigned char>(p[n]) < 0x80 && p[n] != '\t')
        ++n;
    return n;
}

} // namespace

int CLineLayout::ColumnOfChar(const char* pChars, int nLen, int n, int nTabWidth)
{
    int i = 0, c = 0, nChars = 0;
    // An n inside a multi-byte character gives the column after it, since Advance steps over it
    // whole; an n past the end gives the line's width.
    Advance(pChars, nLen, n, nTabWidth, i, c, nChars);
    return c;
}

int CLineLayout::LineColumns(const char* pChars, int nLen, int nTabWidth)
{
    return ColumnOfChar(pChars, nLen, nLen, nTabWidth);
}

int CLineLayout::CharAtColumn(const char* pChars, int nLen, int nTarget, int nTabWidth)
{
    return CharAtColumnFrom(pChars, nLen, 0, 0, nTarget, nTabWidth);
}

int CLineLayout::CharAtColumnFrom(const char* pChars, int nLen, int nFrom, int nColumn, int nTarget, int nTabWidth)
{
    // A target at or left of column 0 gives the line start, whatever nFrom is.
    if (nTarget <= 0)
        return 0;
    int i = nFrom, c = nColumn;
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
        // A character covers the columns from its start up to but not including c, so the first
        // one to end beyond the target is the one wanted.
        if (c > nTarget) {
            nColumn = nStartColumn;
            return nStart;
        }
    }
    nColumn = c;
    return nLen;
}

void CLineLayout::Advance(const char* pChars, int nLen, int nStop, int nTabWidth, int& i, int& c, int& nChars)
{
    nStop = nStop < nLen ? nStop : nLen;
    while (i < nStop) {
        const int nPlain = PlainRun(pChars + i, nStop - i);
        i += nPlain;
        c += nPlain;
        nChars += nPlain;
        if (i < nStop) {
            // PlainRun stopped before nStop, so this byte is a tab or is not ASCII. Step gets nLen
            // rather than nStop so that a character reaching across nStop is taken whole, which
            // may leave i past nStop.
            Step(pChars, nLen, i, c, nTabWidth);
            ++nChars;
        }
    }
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
            // With tabs of 4, a tab at column 6 becomes 2 blanks, not 4, so nColumn must be
            // counted from the start of the line.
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
