// Each line's width in columns, and the widest of them.

#include "textview/CLineWidthCache.h"

#include "textview/CLineLayout.h"

#include <algorithm>
#include <climits>

namespace {

// Widths below this are counted in a plain array; wider lines are rare.
constexpr int kCountedWidths = 1 << 16;

// A byte whose columns depend on where it stands or on its neighbours.
bool IsOdd(char ch)
{
    return ch == '\t' || static_cast<unsigned char>(ch) >= 0x80;
}

// Byte positions of a text's odd bytes, -1 where there is none. For "ab", a tab, "c", a two-byte
// character and "d" they are first 2, last 5 and last tab 2.
struct ODDBYTES {
    int nFirst = -1;
    int nLast = -1;
    int nLastTab = -1;
    bool bFirstIsTab = false;
};

ODDBYTES FindOddBytes(std::string_view str)
{
    ODDBYTES odd;
    const int n = static_cast<int>(str.size());
    int i = 0;
    while (i < n && !IsOdd(str[i]))
        ++i;
    if (i == n)
        return odd;
    int j = n - 1;
    // This needs no lower bound: byte i is odd, so the search stops there at the latest.
    while (!IsOdd(str[j]))
        --j;
    odd.nFirst = i;
    odd.nLast = j;
    odd.bFirstIsTab = str[i] == '\t';
    while (j >= i && str[j] != '\t')
        --j;
    odd.nLastTab = j >= i ? j : -1;
    return odd;
}

bool HasHighByte(std::string_view str)
{
    return std::any_of(str.begin(), str.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
}

// The column after a tab that starts at nColumn.
int AfterTab(int nColumn, int nTabWidth)
{
    return (nColumn / nTabWidth + 1) * nTabWidth;
}

// Columns taken by str when its first character starts at nColumn.
int ColumnsFrom(std::string_view str, int nColumn, int nTabWidth)
{
    int nEnd = nColumn;
    // No character reaches past INT_MAX, so the walk runs to the end of str and leaves the end
    // column in nEnd. The start column matters for tabs: with tabs of 4, one at column 6 takes 2.
    CLineLayout::CharCoveringColumnFrom(str.data(), static_cast<int>(str.size()), 0, nEnd, INT_MAX, nTabWidth);
    return nEnd - nColumn;
}

} // namespace

void CLineWidthCache::Allocate(int nLines, int nTabWidth)
{
    m_widths.Assign(nLines, 0);
    m_vecLinesPerWidth.clear();
    m_mapLinesPerWideWidth.clear();
    m_nTopWidth = 0;
    m_unmeasured.Clear();
    // Every line without a width must be in this list, or MeasureSome would never reach it.
    m_unmeasured.AddRun(0, nLines);
    m_vecLongLines.clear();
    // The edit methods take remainders by the tab width, so it must not be zero.
    m_nTabWidth = std::max(nTabWidth, 1);
    m_bAllocated = true;
}

void CLineWidthCache::Free()
{
    m_widths.Clear();
    std::vector<int>().swap(m_vecLinesPerWidth);
    m_mapLinesPerWideWidth.clear();
    m_nTopWidth = 0;
    m_unmeasured.Free();
    std::vector<LONGLINE>().swap(m_vecLongLines);
    m_bAllocated = false;
}

// Keeps the number of lines of each width, so that the widest can be found without a pass over all
// lines. A negative nDelta must undo an earlier count of the same width.
void CLineWidthCache::Count(int nWidth, int nDelta)
{
    if (nWidth >= kCountedWidths) {
        auto it = m_mapLinesPerWideWidth.emplace(nWidth, 0).first;
        it->second += nDelta;
        // Widths no line has any more leave the map, so its last key is a width in use.
        if (it->second == 0)
            m_mapLinesPerWideWidth.erase(it);
        return;
    }
    const int nSize = static_cast<int>(m_vecLinesPerWidth.size());
    // The array at least doubles, up to its cap: with 100 entries, width 120 makes it 200.
    if (nWidth >= nSize)
        m_vecLinesPerWidth.resize(std::min(kCountedWidths, std::max(nWidth + 1, 2 * nSize)));
    m_vecLinesPerWidth[nWidth] += nDelta;
    // A falling count leaves m_nTopWidth too high at times; WidestMeasured lowers it when asked.
    if (nDelta > 0)
        m_nTopWidth = std::max(m_nTopWidth, nWidth);
}

void CLineWidthCache::SetWidth(int nLine, int nWidth)
{
    const int nOld = StoredWidth(nLine);
    if (nOld >= 0)
        Count(nOld, -1);
    StoreWidth(nLine, nWidth);
    Count(nWidth, +1);
}

int CLineWidthCache::Width(int i, const LineText& text)
{
    if (StoredWidth(i) < 0)
        SetWidth(i, Measure(i, text(i)));
    return StoredWidth(i);
}

// A long line's columns are its bytes, but for those from its first odd
// byte to its last, which are walked.
int CLineWidthCache::Measure(int nLine, std::string_view strLine)
{
    const int nLen = static_cast<int>(strLine.size());
    if (nLen < kLongForWidth)
        return CLineLayout::LineColumns(strLine.data(), nLen, m_nTabWidth);
    const ODDBYTES odd = FindOddBytes(strLine);
    const LONGLINE line {nLine, odd.nFirst, odd.nLast, odd.nLastTab, odd.bFirstIsTab};
    // The records stay sorted by line for the binary searches. A line gets no second one, because
    // Measure runs only when no width is stored and Forget drops the record along with the width.
    const auto it = std::lower_bound(m_vecLongLines.begin(), m_vecLongLines.end(), nLine,
                                     [](const LONGLINE& l, int n) { return l.nLine < n; });
    m_vecLongLines.insert(it, line);
    if (odd.nFirst < 0)
        return nLen;
    const std::string_view strOdd = strLine.substr(odd.nFirst, odd.nLast + 1 - odd.nFirst);
    // In a line of 10000 bytes whose only odd byte is a tab at byte 10, with tabs of 4, this is 10
    // + 2 + 9989 = 10001.
    return odd.nFirst + ColumnsFrom(strOdd, odd.nFirst, m_nTabWidth) + (nLen - 1 - odd.nLast);
}

int CLineWidthCache::Widest(const LineText& text)
{
    MeasureSome(INT_MAX, text);
    return WidestMeasured();
}

bool CLineWidthCache::MeasureSome(int nMax, const LineText& text)
{
    // A line that Width measured on request may still be listed. Taking it out then costs only a
    // lookup, though it counts towards nMax.
    for (int n = 0; n < nMax && !m_unmeasured.IsEmpty(); ++n)
        Width(m_unmeasured.TakeLast(), text);
    return m_unmeasured.IsEmpty();
}

int CLineWidthCache::WidestMeasured()
{
    // Widths in the map start at kCountedWidths, so any of them is wider than all those in the
    // array.
    if (!m_mapLinesPerWideWidth.empty())
        return m_mapLinesPerWideWidth.rbegin()->first;
    while (m_nTopWidth > 0 && m_vecLinesPerWidth[m_nTopWidth] == 0)
        --m_nTopWidth;
    return m_nTopWidth;
}

CLineWidthCache::LONGLINE* CLineWidthCache::FindLongLine(int nLine)
{
    const auto it = std::lower_bound(m_vecLongLines.begin(), m_vecLongLines.end(), nLine,
                                     [](const LONGLINE& l, int n) { return l.nLine < n; });
    return it != m_vecLongLines.end() && it->nLine == nLine ? &*it : nullptr;
}

void CLineWidthCache::DropLongLine(int nLine)
{
    if (LONGLINE* pLine = FindLongLine(nLine))
        m_vecLongLines.erase(m_vecLongLines.begin() + (pLine - m_vecLongLines.data()));
}

void CLineWidthCache::Inserted(int nLine, int nChar, int nCount, std::string_view strLine)
{
    if (nLine < 0 || nLine >= Size() || StoredWidth(nLine) < 0)
        return;
    LONGLINE* pLine = FindLongLine(nLine);
    int nWidth = StoredWidth(nLine);
    // strLine is the line after the insertion, while the stored width and record still describe it
    // before.
    const int nOldLen = static_cast<int>(strLine.size()) - nCount;
    // A line without a record, such as a short one, is simply forgotten and measured again when
    // next asked for.
    if (pLine && WidthAfterInsert(*pLine, nChar, strLine.substr(nChar, nCount), nOldLen, nWidth))
        SetWidth(nLine, nWidth);
    else
        Forget(nLine);
}

void CLineWidthCache::Removed(int nLine, int nChar, int nCount)
{
    if (nLine < 0 || nLine >= Size() || StoredWidth(nLine) < 0)
        return;
    LONGLINE* pLine = FindLongLine(nLine);
    int nWidth = StoredWidth(nLine);
    if (pLine && WidthAfterRemove(*pLine, nChar, nCount, nWidth))
        SetWidth(nLine, nWidth);
    else
        Forget(nLine);
}

// The inserted text's columns follow from where it starts, known when only
// column-wide bytes lie before it or after it. A multi-byte character
// inserted beside an odd byte might join it, and tabs after the insertion
// keep their widths only when moved by whole tab stops or when the first of
// them has only column-wide bytes before it.
bool CLineWidthCache::WidthAfterInsert(LONGLINE& line, int nChar, std::string_view strInserted, int nOldLen,
                                       int& nWidth) const
{
    // The record and nWidth change only after every check has passed, so a false return leaves
    // both as they were.
    const bool bHigh = HasHighByte(strInserted);
    int nColumn;
    if (line.nFirstOdd < 0 || nChar <= line.nFirstOdd) {
        if (bHigh && nChar == line.nFirstOdd)
            return false;
        nColumn = nChar;
    } else if (nChar > line.nLastOdd) {
        if (bHigh && nChar == line.nLastOdd + 1)
            return false;
        // The bytes from nChar on take one column each, so the column is counted back from the
        // end: width 105, old length 100 and nChar 90 give 95.
        nColumn = nWidth - (nOldLen - nChar);
    } else {
        return false;
    }
    const int nDelta = ColumnsFrom(strInserted, nColumn, m_nTabWidth);
    int nWidthDelta = nDelta;
    if (line.nLastTab >= nChar && nDelta % m_nTabWidth != 0) {
        if (!line.bFirstOddIsTab || nChar > line.nFirstOdd)
            return false;
        nWidthDelta = ShiftPastFirstTab(line, nDelta);
    }

    const int nCount = static_cast<int>(strInserted.size());
    // The old positions move first, by bytes and not columns, since the inserted odd bytes are
    // then compared with them in the new line's positions.
    if (line.nFirstOdd >= nChar) {
        line.nFirstOdd += nCount;
        line.nLastOdd += nCount;
        if (line.nLastTab >= 0)
            line.nLastTab += nCount;
    }
    const ODDBYTES odd = FindOddBytes(strInserted);
    if (odd.nFirst >= 0) {
        if (line.nFirstOdd < 0 || nChar + odd.nFirst < line.nFirstOdd) {
            line.nFirstOdd = nChar + odd.nFirst;
            line.bFirstOddIsTab = odd.bFirstIsTab;
        }
        // A record without odd bytes holds -1 here, so the maximum takes the new position.
        line.nLastOdd = std::max(line.nLastOdd, nChar + odd.nLast);
        if (odd.nLastTab >= 0)
            line.nLastTab = std::max(line.nLastTab, nChar + odd.nLastTab);
    }
    nWidth += nWidthDelta;
    return true;
}

// Removed column-wide bytes take one column each, provided tabs after them
// move by whole tab stops.
bool CLineWidthCache::WidthAfterRemove(LONGLINE& line, int nChar, int nCount, int& nWidth) const
{
    // A removal that touches the stretch from the first odd byte to the last is refused, even if
    // it takes only plain bytes: the record does not tell what stands between.
    if (line.nFirstOdd >= 0 && nChar + nCount > line.nFirstOdd && nChar <= line.nLastOdd)
        return false;
    int nWidthDelta = -nCount;
    if (line.nLastTab >= nChar && nCount % m_nTabWidth != 0) {
        if (!line.bFirstOddIsTab || nChar + nCount > line.nFirstOdd)
            return false;
        // With tabs of 4 and the first tab at byte 5, removing 2 bytes before it moves its end
        // from 8 to 4, so the width drops by 4 and not by 2.
        nWidthDelta = ShiftPastFirstTab(line, -nCount);
    }
    if (line.nFirstOdd >= nChar + nCount) {
        line.nFirstOdd -= nCount;
        line.nLastOdd -= nCount;
        if (line.nLastTab >= 0)
            line.nLastTab -= nCount;
    }
    nWidth += nWidthDelta;
    return true;
}

// When only column-wide bytes lie before a line's first tab, an edit there
// moves that tab by nDelta columns and all after it by whole tab stops.
int CLineWidthCache::ShiftPastFirstTab(const LONGLINE& line, int nDelta) const
{
    // The first odd byte's position serves as its column, so this must be called before the
    // record's positions are moved. With tabs of 4 and a tab at 2, one more column changes nothing
    // (4 - 4), while three more add 4 (8 - 4).
    return AfterTab(line.nFirstOdd + nDelta, m_nTabWidth) - AfterTab(line.nFirstOdd, m_nTabWidth);
}

void CLineWidthCache::Forget(int nLine)
{
    if (nLine < 0 || nLine >= Size())
        return;
    DropLongLine(nLine);
    const int nWidth = StoredWidth(nLine);
    if (nWidth < 0)
        return; // already listed, or everything is
    // The old width must leave the counts before it is overwritten, or WidestMeasured would go on
    // reporting it.
    Count(nWidth, -1);
    StoreWidth(nLine, -1);
    m_unmeasured.Add(nLine);
}

void CLineWidthCache::Resize(int nLines, int nLine)
{
    nLine = std::clamp(nLine, 0, std::max(Size() - 1, 0));
    const int nDelta = nLines - Size();
    if (nDelta > 0) {
        m_widths.Insert(std::min(nLine + 1, Size()), nDelta, 0);
        m_unmeasured.Inserted(nLine + 1, nDelta);
        for (LONGLINE& line : m_vecLongLines)
            if (line.nLine > nLine)
                line.nLine += nDelta;
        m_unmeasured.AddRun(nLine + 1, nLine + 1 + nDelta);
    } else if (nDelta < 0) {
        const int nFirst = std::min(nLine + 1, Size());
        const int nLast = std::min(nFirst - nDelta, Size());
        // The removed lines' widths leave the counts while they can still be read, before the
        // entries are erased.
        for (int i = nFirst; i < nLast; ++i)
            if (StoredWidth(i) >= 0)
                Count(StoredWidth(i), -1);
        m_widths.Erase(nFirst, nLast);
        m_unmeasured.Removed(nFirst, nLast);
        std::vector<LONGLINE> vecKeptLines;
        for (LONGLINE line : m_vecLongLines) {
            if (line.nLine >= nFirst && line.nLine < nLast)
                continue;
            if (line.nLine >= nLast)
                line.nLine -= nLast - nFirst;
            // Records are copied in order and those past the gap all move by the same amount, so
            // the list stays sorted.
            vecKeptLines.push_back(line);
        }
        m_vecLongLines.swap(vecKeptLines);
    }
    // Line nLine changed as well. It stands before the inserted or removed lines, so its number
    // still holds here.
    Forget(nLine);
}
