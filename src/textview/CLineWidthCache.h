#pragma once

#include "textview/CCompactLineValues.h"
#include "textview/CLineRunList.h"

#include <functional>
#include <map>
#include <string_view>
#include <vector>

// Width in columns of each line, measured on demand, and the widest of them.
// An edit within a long line updates its width from the edited bytes alone
// when no tab stop or multi-byte character can have moved; any other edited
// line is measured again when next asked for. The widest line comes from a
// count of lines per width, so a pass of edits over every line stays linear.
class CLineWidthCache {
public:
    using LineText = std::function<std::string_view(int nLine)>;

    // Lines at least this long keep where their tabs and multi-byte
    // characters lie; shorter ones are cheap to measure again.
    static constexpr int kLongForWidth = 4096;

    bool IsAllocated() const { return m_bAllocated; }
    void Allocate(int nLines, int nTabWidth);
    void Free();
    int Size() const { return m_widths.Size(); }

    // Line i's width is known: an edit of it must be told.
    bool IsKnown(int i) const { return i >= 0 && i < Size() && StoredWidth(i) >= 0; }
    // Width of line i, measured from text when not known.
    int Width(int i, const LineText& text);
    // Largest width over all lines (0 for none), measuring what is not known.
    int Widest(const LineText& text);
    // Measures at most nMax of the lines not known (after Allocate, every
    // line: a text just opened shows before its widths are all known); true
    // when every line is known.
    bool MeasureSome(int nMax, const LineText& text);
    // Largest width over the lines known so far (0 for none).
    int WidestMeasured();

    // nCount bytes were put at byte nChar of line nLine, which now reads strLine.
    void Inserted(int nLine, int nChar, int nCount, std::string_view strLine);
    // nCount bytes were taken out at byte nChar of line nLine.
    void Removed(int nLine, int nChar, int nCount);
    // Line nLine changed within itself in some other way.
    void Forget(int nLine);
    // Lines were inserted after nLine or removed after it, nLine itself
    // changed; the cache then has nLines entries.
    void Resize(int nLines, int nLine);

private:
    // Where a long line's odd bytes lie: a tab or a byte of a multi-byte
    // character. Before the first and after the last, a byte is a column.
    struct LONGLINE {
        int nLine;
        int nFirstOdd; // -1: the line has none
        int nLastOdd;
        int nLastTab; // -1: the line has none
        bool bFirstOddIsTab;
    };

    // -1: not measured.
    int StoredWidth(int i) const { return static_cast<int>(m_widths.Get(i)) - 1; }
    void StoreWidth(int i, int nWidth) { m_widths.Set(i, static_cast<uint32_t>(nWidth + 1)); }
    int Measure(int nLine, std::string_view strLine);
    LONGLINE* FindLongLine(int nLine);
    void DropLongLine(int nLine);
    bool WidthAfterInsert(LONGLINE& line, int nChar, std::string_view strInserted, int nOldLen, int& nWidth) const;
    bool WidthAfterRemove(LONGLINE& line, int nChar, int nCount, int& nWidth) const;
    int ShiftPastFirstTab(const LONGLINE& line, int nDelta) const;
    void SetWidth(int nLine, int nWidth);
    void Count(int nWidth, int nDelta);

    CCompactLineValues m_widths; // width + 1; 0: not measured
    std::vector<int> m_vecLinesPerWidth; // for the usual widths
    std::map<int, int> m_mapLinesPerWideWidth; // for widths past them
    int m_nTopWidth = 0; // no line is wider, counting only m_vecLinesPerWidth
    CLineRunList m_unmeasured; // lines not measured, or forgotten since
    std::vector<LONGLINE> m_vecLongLines; // measured long lines, by line
    int m_nTabWidth = 4;
    bool m_bAllocated = false;
};
