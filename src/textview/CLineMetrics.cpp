// Line widths, colouring states and long-line checkpoints, kept in step with
// the buffer's edits.

#include "textview/CLineMetrics.h"

#include "textbuffer/EditHints.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CColourRuns.h"
#include "textview/CLineLayout.h"
#include "textview/ILineSource.h"

#include <climits>

namespace {

// Bytes of a long line walked and scanned ahead per slice: a few milliseconds.
constexpr int kBuildAheadBytes = 1 << 20;

} // namespace

void CLineMetrics::Reset()
{
    m_nTabWidth = 4;
    m_nWidestLine = -1;
    m_bWidthsPending = false;
    m_LineStates.Free();
    m_LineWidths.Free();
    m_LongLines.Clear();
}

// A one-line change keeps every state above the line; the states below may
// change with it. Line widths change only for the lines that changed. A
// bookmark changes no text, so it keeps them all: forgetting would make the
// next repaint far down rescan every line below the mark.
void CLineMetrics::OnEdit(uint32_t dwHints, int nLine, const CEditHint* pHint)
{
    if (dwHints & VU_RELOAD) {
        Reset();
        return;
    }
    if (dwHints & VU_WIDTH)
        m_nWidestLine = -1;
    if (dwHints & VU_MARKS)
        return;
    MoveCheckpoints(dwHints, pHint);
    if (dwHints & VU_ONELINE) {
        if (m_LineStates.IsAllocated())
            m_LineStates.ForgetFrom(nLine);
        if (m_LineWidths.IsAllocated())
            UpdateLineWidth(nLine, pHint);
        return;
    }
    if (m_LineStates.IsAllocated())
        m_LineStates.Resize(m_source.LineCount(), nLine);
    if (m_LineWidths.IsAllocated())
        m_LineWidths.Resize(m_source.LineCount(), nLine);
}

// The cache is told what the edit did, so that a long line is not walked
// again for a keystroke.
void CLineMetrics::UpdateLineWidth(int nLine, const CEditHint* pHint)
{
    if (!m_LineWidths.IsKnown(nLine))
        return; // measured when next asked for
    if (!pHint) {
        m_LineWidths.Forget(nLine);
        return;
    }
    const int nCount = pHint->ptTo.x - pHint->ptFrom.x;
    if (pHint->IsInsertion())
        m_LineWidths.Inserted(nLine, pHint->ptFrom.x, nCount, LineText(nLine));
    else
        m_LineWidths.Removed(nLine, pHint->ptFrom.x, nCount);
}

// An edit within a long line keeps its checkpoints before the edit and moves
// those after it; one that splits or joins lines keeps only those before it.
void CLineMetrics::MoveCheckpoints(uint32_t dwHints, const CEditHint* pHint)
{
    if (!pHint) {
        m_LongLines.Clear();
        return;
    }
    const int nLine = pHint->ptFrom.y;
    if (!(dwHints & VU_ONELINE)) {
        const int nLines = pHint->ptTo.y - pHint->ptFrom.y;
        m_LongLines.Changed(nLine, pHint->ptFrom.x, pHint->IsInsertion() ? nLines : -nLines);
        return;
    }
    CLineCheckpoints* pMarks = m_LongLines.Find(nLine);
    if (!pMarks)
        return;
    const bool bRemoved = !pHint->IsInsertion();
    const int nFrom = pHint->ptFrom.x;
    pMarks->Replaced(m_source.LineChars(nLine), m_source.LineLength(nLine), nFrom, bRemoved ? pHint->ptTo.x : nFrom,
                     bRemoved ? nFrom : pHint->ptTo.x, m_nTabWidth, ScanPartOf(nLine));
}

std::string_view CLineMetrics::LineText(int nLine) const
{
    return std::string_view(m_source.LineChars(nLine), m_source.LineLength(nLine));
}

void CLineMetrics::AllocateWidths()
{
    if (!m_LineWidths.IsAllocated())
        m_LineWidths.Allocate(m_source.LineCount(), m_nTabWidth);
}

int CLineMetrics::LineColumns(int nLine)
{
    AllocateWidths();
    return m_LineWidths.Width(nLine, [this](int i) { return LineText(i); });
}

// A paste of many lines thus returns before their widths are known, and
// the widest line grows to them over the next batches.
void CLineMetrics::MeasureWidths(int nBatch)
{
    if (m_nWidestLine != -1)
        return;
    AllocateWidths();
    m_bWidthsPending = !m_LineWidths.MeasureSome(nBatch, [this](int i) { return LineText(i); });
    m_nWidestLine = m_LineWidths.WidestMeasured();
}

// A long line is walked from its checkpoint before the place asked about.
CLineCheckpoints* CLineMetrics::Checkpoints(int nLine) const
{
    return m_source.LineLength(nLine) >= CLongLineTable::kLongForCheckpoints ? &m_LongLines.For(nLine) : nullptr;
}

CLineCheckpoints::ScanPart CLineMetrics::ScanPartOf(int nLine)
{
    return [this, nLine](ScanCursor& cursor, int nStop, CColourRuns& runs) {
        m_source.ScanLineFrom(cursor, nLine, nStop, &runs);
    };
}

// Where byte nByte of a line stands, walked from its checkpoint before it.
CLineCheckpoints::Layout CLineMetrics::LayoutAt(int nLine, int nByte) const
{
    const char* pChars = m_source.LineChars(nLine);
    const int nLen = m_source.LineLength(nLine);
    CLineCheckpoints* pMarks = Checkpoints(nLine);
    CLineCheckpoints::Layout mark = pMarks ? pMarks->LayoutAtByte(pChars, nLen, nByte, m_nTabWidth)
                                           : CLineCheckpoints::Layout{0, 0, 0, false};
    CLineLayout::Advance(pChars, nLen, nByte, m_nTabWidth, mark.nByte, mark.nColumn, mark.nChars);
    return mark;
}

int CLineMetrics::ColumnOfChar(int nLine, int nChar) const
{
    if (!Checkpoints(nLine))
        return CLineLayout::ColumnOfChar(m_source.LineChars(nLine), m_source.LineLength(nLine), nChar, m_nTabWidth);
    return LayoutAt(nLine, nChar).nColumn;
}

int CLineMetrics::CharsBefore(int nLine, int nByte) const
{
    return LayoutAt(nLine, nByte).nChars;
}

int CLineMetrics::CharAtColumn(int nLine, int nColumn) const
{
    const char* pChars = m_source.LineChars(nLine);
    const int nLen = m_source.LineLength(nLine);
    CLineCheckpoints* pMarks = Checkpoints(nLine);
    if (!pMarks)
        return CLineLayout::CharAtColumn(pChars, nLen, nColumn, m_nTabWidth);
    // Every character before a checkpoint ends at or before its column.
    const CLineCheckpoints::Layout mark = pMarks->LayoutBeforeColumn(pChars, nLen, nColumn, m_nTabWidth);
    return CLineLayout::CharAtColumnFrom(pChars, nLen, mark.nByte, mark.nColumn, nColumn, m_nTabWidth);
}

int CLineMetrics::CharCoveringColumn(int nLine, int& nColumn) const
{
    const char* pChars = m_source.LineChars(nLine);
    const int nLen = m_source.LineLength(nLine);
    CLineCheckpoints* pMarks = Checkpoints(nLine);
    const CLineCheckpoints::Layout mark = pMarks ? pMarks->LayoutBeforeColumn(pChars, nLen, nColumn + 1, m_nTabWidth)
                                                 : CLineCheckpoints::Layout{0, 0, 0, false};
    const int nTarget = nColumn;
    nColumn = mark.nColumn;
    return CLineLayout::CharCoveringColumnFrom(pChars, nLen, mark.nByte, nColumn, nTarget, m_nTabWidth);
}

// A long line goes on from its last scan checkpoint.
ScanState CLineMetrics::EndStateOf(ScanState state, int nLine)
{
    CLineCheckpoints* pMarks = Checkpoints(nLine);
    if (!pMarks)
        return m_source.ScanLine(state, nLine, nullptr);
    const int nLen = m_source.LineLength(nLine);
    const CLineCheckpoints::Scan& mark = pMarks->ScanAtByte(nLen, nLen, state, ScanPartOf(nLine));
    ScanCursor cursor = mark.cursor;
    CColourRuns tracker; // its runs are not used, but words are followed only with runs
    tracker.Reset(INT_MAX, INT_MAX);
    if (mark.bHasRun)
        tracker.Resume(mark.lastRun);
    return m_source.ScanLineFrom(cursor, nLine, nLen, &tracker);
}

ScanState CLineMetrics::LineEndState(int nLine)
{
    if (!m_LineStates.IsAllocated())
        m_LineStates.Allocate(m_source.LineCount());
    if (nLine < 0)
        return 0;
    // Each step may find the rest of the lines known again.
    for (int i = m_LineStates.KnownCount(); i <= nLine; i = m_LineStates.KnownCount())
        m_LineStates.Set(i, EndStateOf(i == 0 ? 0 : m_LineStates.Get(i - 1), i));
    return m_LineStates.Get(nLine);
}

ScanState CLineMetrics::ScanVisibleRuns(int nLine, int nFirst, int nEnd, CColourRuns& runs)
{
    const ScanState startState = LineEndState(nLine - 1);
    runs.Reset(nFirst, nEnd);
    ScanState state;
    if (CLineCheckpoints* pMarks = Checkpoints(nLine)) {
        const int nLen = m_source.LineLength(nLine);
        const CLineCheckpoints::Scan& mark = pMarks->ScanAtByte(nFirst, nLen, startState, ScanPartOf(nLine));
        ScanCursor cursor = mark.cursor;
        if (mark.bHasRun)
            runs.Resume(mark.lastRun);
        state = m_source.ScanLineFrom(cursor, nLine, nLen, &runs);
    } else {
        state = m_source.ScanLine(startState, nLine, &runs);
    }
    if (!runs.WasCut())
        m_LineStates.Set(nLine, state);
    return state;
}

// A far move along a long line (End, Ctrl+End, a click at its end) needs
// the line walked and scanned up to there; the long lines in view are so
// prepared a slice at a time after they are first shown.
bool CLineMetrics::NeedsBuildAhead(int nFirst, int nEnd)
{
    for (int nLine = nFirst; nLine < nEnd; ++nLine) {
        const CLineCheckpoints* pMarks = Checkpoints(nLine);
        if (pMarks && !pMarks->IsBuilt(m_source.LineLength(nLine), LineEndState(nLine - 1)))
            return true;
    }
    return false;
}

bool CLineMetrics::BuildAheadSlice(int nFirst, int nEnd)
{
    for (int nLine = nFirst; nLine < nEnd; ++nLine) {
        CLineCheckpoints* pMarks = Checkpoints(nLine);
        if (pMarks
            && !pMarks->BuildAhead(m_source.LineChars(nLine), m_source.LineLength(nLine), m_nTabWidth,
                                   LineEndState(nLine - 1), ScanPartOf(nLine), kBuildAheadBytes))
            return true;
    }
    return false;
}
