// Selecting with the mouse: characters, words and whole lines, the
// automatic scrolling while the button is held outside the window, and the
// cursor shapes.

#include "textview/CTextView.h"

#include "base/CTextSteps.h"
#include "platform/CWndView.h"
#include "textbuffer/CTextBuffer.h"

#include <algorithm>

namespace {

constexpr int SELECTION_TIMER = 1001;
constexpr int SELECTION_TIMER_MS = 100;

} // namespace

CPoint CTextView::WordStartBefore(CPoint pos) const
{
    return CPoint(CTextSteps::WordStart(LineChars(pos.y), pos.x), pos.y);
}

CPoint CTextView::WordEndAfter(CPoint pos) const
{
    return CPoint(CTextSteps::WordEnd(LineChars(pos.y), LineLength(pos.y), pos.x), pos.y);
}

CPoint CTextView::PointAfterLine(int nLine) const
{
    return nLine < LineCount() - 1 ? CPoint(0, nLine + 1) : CPoint(LineLength(nLine), nLine);
}

// The mouse places the caret without a wanted column, so the next up or
// down move starts from where the caret now stands.
void CTextView::SetCaretByMouse(CPoint pos)
{
    m_ptCaret = pos;
    m_nWantedColumn = -1;
}

void CTextView::StartMouseSelection(bool bByWords, bool bByLines, bool bLinesOverText)
{
    m_pWnd->SetCapture();
    m_nScrollTimer = m_pWnd->SetTimer(SELECTION_TIMER, SELECTION_TIMER_MS);
    m_bByWords = bByWords;
    m_bByLines = bByLines;
    m_bLinesOverText = bLinesOverText;
    m_bMouseSelecting = true;
}

void CTextView::EndMouseSelection()
{
    if (m_pWnd) {
        m_pWnd->ReleaseCapture();
        m_pWnd->KillTimer(m_nScrollTimer);
    }
    m_bMouseSelecting = false;
}

void CTextView::OnLButtonDown(unsigned nFlags, CPoint pt)
{
    EndTypingRun();
    const bool bShift = nFlags & MK_SHIFT;
    const bool bCtrl = nFlags & MK_CONTROL;
    if (pt.x < TextLeft())
        OnMarginButtonDown(bShift, bCtrl, pt);
    else
        OnTextButtonDown(bShift, bCtrl, pt);
}

// Whole lines: the clicked one, or from the anchor's line with Shift; with
// Ctrl the whole text.
void CTextView::OnMarginButtonDown(bool bShift, bool bCtrl, CPoint pt)
{
    NudgeHalfCell(pt);
    if (bCtrl) {
        SelectEverything();
        return;
    }
    SelectLineByMouse(bShift, pt);
    StartMouseSelection(false, true);
}

void CTextView::SelectLineByMouse(bool bShift, CPoint pt)
{
    SetCaretByMouse(CPoint(0, PointToPos(pt).y));
    if (!bShift)
        m_ptSelAnchor = m_ptCaret;
    RefreshCaret();
    BringIntoView(m_ptCaret);
    ChangeSelection(PointAfterLine(m_ptSelAnchor.y), CPoint(0, m_ptCaret.y));
}

// A third click selects the whole line, as a click in the margin does, and
// dragging on goes by lines over the text too.
void CTextView::OnLButtonTripleClk(unsigned nFlags, CPoint pt)
{
    EndTypingRun();
    if (m_bMouseSelecting)
        EndMouseSelection();
    m_bDragPending = false;
    NudgeHalfCell(pt);
    SelectLineByMouse(nFlags & MK_SHIFT, pt);
    StartMouseSelection(false, true, true);
}

// Characters, or whole words with Ctrl; Shift keeps the anchor. A press
// inside the selection keeps it: the release places the caret.
void CTextView::OnTextButtonDown(bool bShift, bool bCtrl, CPoint pt)
{
    if (PosInSortedSelection(PointToPos(pt))) {
        m_bDragPending = true;
        return;
    }
    NudgeHalfCell(pt);
    SetCaretByMouse(PointToPos(pt));
    if (!bShift)
        m_ptSelAnchor = m_ptCaret;
    CPoint ptStart = m_ptSelAnchor;
    if (bCtrl) {
        ptStart = WordStartBefore(std::min(m_ptCaret, m_ptSelAnchor));
        m_ptCaret = WordEndAfter(std::max(m_ptCaret, m_ptSelAnchor));
    }
    RefreshCaret();
    BringIntoView(m_ptCaret);
    ChangeSelection(ptStart, m_ptCaret);
    StartMouseSelection(bCtrl, false);
}

// A press inside the selection becomes a drag once the pointer has moved as
// far as the desktop asks of a drag.
void CTextView::OnMouseMove(unsigned nFlags, CPoint pt)
{
    if (m_bDragPending && !(nFlags & MK_LBUTTON))
        m_bDragPending = false;
    if (m_bDragPending && m_pWnd->IsPastDragDistance(pt)) {
        m_bDragPending = false;
        StartDrag();
    }
    if (!m_bMouseSelecting)
        return;
    const bool bInMargin = pt.x < TextLeft();
    NudgeHalfCell(pt);
    const CPoint pos = PointToPos(pt);
    if (m_bByLines && (bInMargin || m_bLinesOverText)) {
        MoveByLines(pos);
        return;
    }
    if (m_bByLines) {
        m_pWnd->SetCursorShape(CursorShape::IBeam);
        m_bByWords = m_bByLines = false;
    }
    CPoint ptStart = m_ptSelAnchor;
    CPoint ptEnd = pos;
    if (m_bByWords)
        WordSelectionTo(pos, ptStart, ptEnd);
    m_ptCaret = ptEnd;
    RefreshCaret();
    ChangeSelection(ptStart, ptEnd);
}

// Whole lines from the anchor's line to the pointer's, the caret at the
// start of the pointer's line.
void CTextView::MoveByLines(CPoint pos)
{
    m_ptCaret = CPoint(0, pos.y);
    RefreshCaret();
    if (pos < m_ptSelAnchor)
        ChangeSelection(CPoint(0, pos.y), PointAfterLine(m_ptSelAnchor.y));
    else
        ChangeSelection(PointAfterLine(pos.y), CPoint(0, m_ptSelAnchor.y));
}

// Whole words from the anchor's word to the pointer's; the end is where the
// caret goes, also when the pointer is before the anchor.
void CTextView::WordSelectionTo(CPoint pos, CPoint& ptStart, CPoint& ptEnd) const
{
    if (pos < m_ptSelAnchor) {
        ptStart = WordStartBefore(pos);
        ptEnd = WordEndAfter(m_ptSelAnchor);
    } else {
        ptStart = WordStartBefore(m_ptSelAnchor);
        ptEnd = WordEndAfter(pos);
    }
}

void CTextView::LineSelectionTo(CPoint pos, CPoint& ptStart, CPoint& ptEnd) const
{
    if (pos >= m_ptSelAnchor) {
        ptStart = CPoint(0, m_ptSelAnchor.y);
        ptEnd = PointAfterLine(pos.y);
    } else {
        ptStart = PointAfterLine(m_ptSelAnchor.y);
        ptEnd = CPoint(0, pos.y);
    }
}

void CTextView::OnLButtonUp(unsigned, CPoint pt)
{
    NudgeHalfCell(pt);
    const CPoint pos = PointToPos(pt);
    if (m_bMouseSelecting) {
        // A character selection ends where the last move or tick put the caret.
        CPoint ptStart = m_ptSelAnchor;
        CPoint ptEnd = m_ptCaret;
        if (m_bByLines)
            LineSelectionTo(pos, ptStart, ptEnd);
        else if (m_bByWords)
            WordSelectionTo(pos, ptStart, ptEnd);
        m_ptCaret = ptEnd;
        BringIntoView(m_ptCaret);
        RefreshCaret();
        ChangeSelection(ptStart, ptEnd);
        EndMouseSelection();
    }
    if (m_bDragPending) {
        m_bDragPending = false;
        SetCaretByMouse(pos);
        BringIntoView(m_ptCaret);
        RefreshCaret();
        ChangeSelection(m_ptCaret, m_ptCaret);
    }
}

void CTextView::OnLButtonDblClk(unsigned, CPoint pt)
{
    EndTypingRun();
    if (m_bMouseSelecting)
        return;
    NudgeHalfCell(pt);
    const CPoint pos = PointToPos(pt);
    m_ptSelAnchor = pos;
    SetCaretByMouse(WordEndAfter(pos));
    RefreshCaret();
    BringIntoView(m_ptCaret);
    ChangeSelection(WordStartBefore(pos), m_ptCaret);
    StartMouseSelection(true, false);
}

// A right click inside the selection keeps it for the context menu.
void CTextView::OnRButtonDown(unsigned, CPoint pt)
{
    EndTypingRun();
    NudgeHalfCell(pt);
    const CPoint pos = PointToPos(pt);
    if (PosInSortedSelection(pos))
        return;
    SetCaretByMouse(pos);
    m_ptSelAnchor = pos;
    ChangeSelection(pos, pos);
    BringIntoView(pos);
    RefreshCaret();
}

// While the button is held outside the window, every tick scrolls a row (or
// three when the pointer is more than a row away) and a column, and extends
// the selection character by character to the pointer.
void CTextView::OnTimer(int nIDEvent)
{
    if (nIDEvent == BUILD_AHEAD_TIMER) {
        OnBuildAheadTimer();
        return;
    }
    if (nIDEvent != SELECTION_TIMER || !m_bMouseSelecting || !m_pWnd)
        return;
    CPoint pt = m_pWnd->GetCursorPos();
    const CRect rcClient = ClientRect();
    const bool bRows = AutoScrollRows(pt, rcClient);
    const bool bColumns = AutoScrollColumns(pt, rcClient);
    if (!bRows && !bColumns)
        return;
    NudgeHalfCell(pt);
    const CPoint pos = PointToPos(pt);
    if (pos != m_ptCaret) {
        m_ptCaret = pos;
        RefreshCaret();
    }
    ChangeSelection(m_ptSelAnchor, m_ptCaret);
}

bool CTextView::AutoScrollRows(CPoint pt, const CRect& rcClient)
{
    int nTop = m_nFirstRow;
    if (pt.y < rcClient.top)
        nTop -= pt.y < rcClient.top - RowHeight() ? 3 : 1;
    else if (pt.y >= rcClient.bottom)
        nTop += pt.y >= rcClient.bottom + RowHeight() ? 3 : 1;
    nTop = std::max(std::min(nTop, LineCount() - 1), 0);
    if (nTop == m_nFirstRow)
        return false;
    ScrollRowsTo(nTop, true);
    SyncSiblingPanes(true);
    return true;
}

bool CTextView::AutoScrollColumns(CPoint pt, const CRect& rcClient)
{
    int nLeft = m_nFirstColumn;
    if (pt.x < rcClient.left)
        --nLeft;
    else if (pt.x >= rcClient.right)
        ++nLeft;
    if (nLeft >= WidestLine())
        nLeft = WidestLine() - 1;
    nLeft = std::max(nLeft, 0);
    if (nLeft == m_nFirstColumn)
        return false;
    ScrollColumnsTo(nLeft, true);
    RefreshCaret();
    SyncSiblingPanes(false);
    return true;
}

// Over selected text the arrow says it could be dragged. While a selection
// is dragged the pointer keeps its shape, as under a mouse capture.
bool CTextView::OnSetCursor(CPoint pt)
{
    if (m_bMouseSelecting)
        return true;
    if (!ClientRect().PtInRect(pt))
        return false;
    if (pt.x < TextLeft())
        m_pWnd->SetCursorShape(CursorShape::MarginArrow);
    else
        m_pWnd->SetCursorShape(PosInSortedSelection(PointToPos(pt)) ? CursorShape::Arrow : CursorShape::IBeam);
    return true;
}
