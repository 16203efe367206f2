#pragma once

#include "textview/CLineStateCache.h"
#include "textview/CLineWidthCache.h"
#include "textview/CLongLineTable.h"
#include "textview/ColourRun.h"

#include <cstdint>
#include <string_view>

class CColourRuns;
class CEditHint;
class ILineSource;

// What a view knows of each line of its text, kept in step with the edits:
// the width in columns, the scanner's state at the line's end, and along the
// long lines checkpoints of layout and scan, so that a question about a far
// place walks only from the checkpoint before it. Columns count cells with
// tab stops every TabWidth() columns; pixels are the view's business.
class CLineMetrics {
public:
    explicit CLineMetrics(ILineSource& source) : m_source(source) {}

    // Forgets everything: the text is new.
    void Reset();
    // The buffer's notification of an edit (its hint bits, first changed
    // line and position hint), which every cache follows.
    void OnEdit(uint32_t dwHints, int nLine, const CEditHint* pHint);

    int TabWidth() const { return m_nTabWidth; }

    // Width of a line in columns, measured once until an edit changes it.
    int LineColumns(int nLine);
    // Measures up to nBatch of the lines whose width is not known, unless the
    // widest line is known already.
    void MeasureWidths(int nBatch);
    bool IsWidestKnown() const { return m_nWidestLine != -1; }
    // The widest line measured (0 for none); a lower bound while
    // HasUnmeasuredLines().
    int WidestMeasured() const { return m_nWidestLine; }
    bool HasUnmeasuredLines() const { return m_bWidthsPending; }
    // The next MeasureWidths measures again.
    void ForgetWidest() { m_nWidestLine = -1; }

    int ColumnOfChar(int nLine, int nChar) const;
    int CharAtColumn(int nLine, int nColumn) const;
    // The character whose cells cover the column (the line end past it);
    // nColumn becomes the column where it starts.
    int CharCoveringColumn(int nLine, int& nColumn) const;
    // Characters before byte nByte of the line (a UTF-8 sequence is one).
    int CharsBefore(int nLine, int nByte) const;

    // The scanner's state at the end of a line (0 before the first).
    ScanState LineEndState(int nLine);
    // The end state of a line as known, or SCAN_STATE_UNKNOWN.
    ScanState KnownEndState(int nLine) const { return m_LineStates.Get(nLine); }
    // The colour runs of bytes [nFirst, nEnd] of a line into runs, which
    // keeps them for that range; a long line is scanned from its scan
    // checkpoint before them. The line's end state, when the scan reached
    // the end, is kept.
    ScanState ScanVisibleRuns(int nLine, int nFirst, int nEnd, CColourRuns& runs);

    // Lines [nFirst, nEnd) have long lines not yet walked to their end.
    bool NeedsBuildAhead(int nFirst, int nEnd);
    // Walks those a slice further (a few milliseconds); false once all are
    // walked to their ends.
    bool BuildAheadSlice(int nFirst, int nEnd);

private:
    std::string_view LineText(int nLine) const;
    CLineCheckpoints* Checkpoints(int nLine) const;
    CLineCheckpoints::Layout LayoutAt(int nLine, int nByte) const;
    CLineCheckpoints::ScanPart ScanPartOf(int nLine);
    ScanState EndStateOf(ScanState state, int nLine);
    void UpdateLineWidth(int nLine, const CEditHint* pHint);
    void MoveCheckpoints(uint32_t dwHints, const CEditHint* pHint);
    void AllocateWidths();

    ILineSource& m_source;
    int m_nTabWidth = 4;
    int m_nWidestLine = -1;
    // Some lines' widths are not yet known; m_nWidestLine is a lower bound.
    bool m_bWidthsPending = false;
    CLineWidthCache m_LineWidths;
    CLineStateCache m_LineStates;
    mutable CLongLineTable m_LongLines;
};
