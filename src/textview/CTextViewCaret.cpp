// The caret, the selection and the cursor commands of the text view.

#include "textview/CTextView.h"

#include "base/CTextSteps.h"
#include "framework/CCmdUI.h"
#include "textbuffer/CTextBuffer.h"

#include <algorithm>
#include <iterator>

namespace {

using MOVEFN = void (CTextView::*)(bool);

// The cursor commands of the view's key table: which move, and whether it
// extends the selection.
struct CURSORCMD {
    UINT nID;
    MOVEFN pfnMove;
    bool bExtend;
};
// Each move is listed twice, plain and extending, so one method serves both commands.
// OnCursorCommand searches this table, and an id of its range that is not listed here does
// nothing.
const CURSORCMD s_aCursorCommands[] = {
    {ID_EDIT_CHAR_LEFT, &CTextView::CaretLeft, false},
    {ID_EDIT_EXT_CHAR_LEFT, &CTextView::CaretLeft, true},
    {ID_EDIT_CHAR_RIGHT, &CTextView::CaretRight, false},
    {ID_EDIT_EXT_CHAR_RIGHT, &CTextView::CaretRight, true},
    {ID_EDIT_WORD_LEFT, &CTextView::CaretWordLeft, false},
    {ID_EDIT_EXT_WORD_LEFT, &CTextView::CaretWordLeft, true},
    {ID_EDIT_WORD_RIGHT, &CTextView::CaretWordRight, false},
    {ID_EDIT_EXT_WORD_RIGHT, &CTextView::CaretWordRight, true},
    {ID_EDIT_LINE_UP, &CTextView::CaretUp, false},
    {ID_EDIT_EXT_LINE_UP, &CTextView::CaretUp, true},
    {ID_EDIT_LINE_DOWN, &CTextView::CaretDown, false},
    {ID_EDIT_EXT_LINE_DOWN, &CTextView::CaretDown, true},
    {ID_EDIT_PAGE_UP, &CTextView::CaretPageUp, false},
    {ID_EDIT_EXT_PAGE_UP, &CTextView::CaretPageUp, true},
    {ID_EDIT_PAGE_DOWN, &CTextView::CaretPageDown, false},
    {ID_EDIT_EXT_PAGE_DOWN, &CTextView::CaretPageDown, true},
    {ID_EDIT_LINE_END, &CTextView::CaretLineEnd, false},
    {ID_EDIT_EXT_LINE_END, &CTextView::CaretLineEnd, true},
    {ID_EDIT_HOME, &CTextView::CaretLineStart, false},
    {ID_EDIT_EXT_HOME, &CTextView::CaretLineStart, true},
    {ID_EDIT_TEXT_BEGIN, &CTextView::CaretTextStart, false},
    {ID_EDIT_EXT_TEXT_BEGIN, &CTextView::CaretTextStart, true},
    {ID_EDIT_TEXT_END, &CTextView::CaretTextEnd, false},
    {ID_EDIT_EXT_TEXT_END, &CTextView::CaretTextEnd, true},
};

} // namespace

const CMDMAP* CTextView::GetCommandMap() const
{
    static const CMDENTRY s_aEntries[] = {
        // The two scrolling keys lie inside the range of the moves.
        OnCommand(ID_EDIT_SCROLL_UP, &CTextView::ScrollRowUp),
        OnCommand(ID_EDIT_SCROLL_DOWN, &CTextView::ScrollRowDown),
        OnCommandRange(ID_EDIT_CHAR_LEFT, ID_EDIT_EXT_TEXT_END, &CTextView::OnCursorCommand),
        OnCommand(ID_EDIT_SELECT_ALL, &CTextView::OnEditSelectAll),
        OnCommand(ID_EDIT_COPY, &CTextView::OnEditCopy, &CTextView::OnUpdateEditCopy),
        OnCommand(ID_EDIT_FIND, &CTextView::OnEditFind),
        OnCommand(ID_EDIT_REPEAT, &CTextView::OnEditRepeat, &CTextView::OnUpdateEditRepeat),
        OnCommand(ID_EDIT_FIND_PREVIOUS, &CTextView::OnFindPrevious, &CTextView::OnUpdateEditRepeat),
        OnCommand(ID_EDIT_GOTO_LINE, &CTextView::OnGoToLine),
        OnUpdateCommand(ID_INDICATOR_POSITION, &CTextView::OnUpdatePositionPane),
        OnUpdateCommand(ID_INDICATOR_CRLF, &CTextView::OnUpdateLineEndPane),
        OnUpdateCommand(ID_INDICATOR_ENCODING, &CTextView::OnUpdateEncodingPane),
        OnCommandRange(ID_EDIT_TOGGLE_BOOKMARK0, ID_EDIT_TOGGLE_BOOKMARK0 + 9, &CTextView::OnToggleNumberedBookmark),
        OnCommandRange(ID_EDIT_GO_BOOKMARK0, ID_EDIT_GO_BOOKMARK0 + 9, &CTextView::OnGoToNumberedBookmark),
        OnCommand(ID_EDIT_CLEAR_BOOKMARKS, &CTextView::OnClearNumberedBookmarks),
        OnCommand(ID_EDIT_TOGGLE_BOOKMARK, &CTextView::OnToggleFreeBookmark),
        OnCommand(ID_EDIT_NEXT_BOOKMARK, &CTextView::OnNextFreeBookmark, &CTextView::OnUpdateFreeBookmarks),
        OnCommand(ID_EDIT_PREV_BOOKMARK, &CTextView::OnPrevFreeBookmark, &CTextView::OnUpdateFreeBookmarks),
        OnCommand(ID_EDIT_CLEAR_ALL_BOOKMARKS, &CTextView::OnClearFreeBookmarks, &CTextView::OnUpdateFreeBookmarks),
        OnCommand(ID_FILE_PRINT, &CTextView::OnFilePrint),
        OnCommand(ID_FILE_PRINT_PREVIEW, &CTextView::OnFilePrintPreview),
        OnCommand(ID_FILE_PAGE_SETUP, &CTextView::OnFilePageSetup),
        OnCommand(ID_VIEW_LINE_NUMBERS, &CTextView::OnViewLineNumbers, &CTextView::OnUpdateViewLineNumbers),
        OnCommandRange(ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_RESET, &CTextView::OnViewZoom),
        OnCommand(ID_VIEW_FONT, &CTextView::OnViewFont),
    };
    // The first field links to the map of the base class. Both tables are static, so the returned
    // pointer stays valid after the call.
    static const CMDMAP s_map = {CView::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
    return &s_map;
}

void CTextView::OnCursorCommand(UINT nID)
{
    // Comes before the lookup, so even a move that leaves the caret where it is ends the typing
    // run.
    EndTypingRun();
    for (const CURSORCMD& cmd : s_aCursorCommands) {
        if (cmd.nID == nID) {
            (this->*cmd.pfnMove)(cmd.bExtend);
            return;
        }
    }
}

void CTextView::OnEditSelectAll()
{
    SelectEverything();
}

// Selection.

void CTextView::SortSelection()
{
    // m_ptSelFrom and m_ptSelTo keep the direction of the selection, and ChangeSelection does not
    // update the sorted pair. Code that reads m_ptSelLow or m_ptSelHigh must therefore sort first.
    // CPoint has to order by line before character for this to work.
    m_ptSelLow = std::min(m_ptSelFrom, m_ptSelTo);
    m_ptSelHigh = std::max(m_ptSelFrom, m_ptSelTo);
}

void CTextView::SelectionBounds(CPoint& ptLow, CPoint& ptHigh)
{
    SortSelection();
    ptLow = m_ptSelLow;
    ptHigh = m_ptSelHigh;
}

bool CTextView::PosInSelection(CPoint pos) const
{
    if (pos.y < m_ptSelLow.y || pos.y > m_ptSelHigh.y)
        return false;
    if (m_ptSelLow.y == m_ptSelHigh.y)
        return m_ptSelLow.x <= pos.x && pos.x < m_ptSelHigh.x;
    if (pos.y == m_ptSelLow.y)
        return pos.x >= m_ptSelLow.x;
    if (pos.y == m_ptSelHigh.y)
        return pos.x < m_ptSelHigh.x;
    return true;
}

bool CTextView::PosInSortedSelection(CPoint pos)
{
    SortSelection();
    return PosInSelection(pos);
}

void CTextView::ChangeSelection(CPoint ptFrom, CPoint ptTo)
{
    // With the start unchanged only the rows between the old and the new end look different:
    // moving the end from row 10 to row 12 repaints rows 10 to 12. Otherwise both the new and the
    // old range are repainted. This must happen before the members are overwritten, as the old
    // ends are read here.
    if (ptFrom == m_ptSelFrom) {
        if (ptTo != m_ptSelTo)
            RepaintRows(ptTo.y, m_ptSelTo.y);
    } else {
        RepaintRows(ptFrom.y, ptTo.y);
        RepaintRows(m_ptSelFrom.y, m_ptSelTo.y);
    }
    m_ptSelFrom = ptFrom;
    m_ptSelTo = ptTo;
    // An empty selection leaves the primary range alone, so the last text selected stays on offer
    // after the selection collapses.
    if (ptFrom != ptTo) {
        m_bHasPrimary = true;
        m_ptPrimaryFrom = std::min(ptFrom, ptTo);
        m_ptPrimaryTo = std::max(ptFrom, ptTo);
        OfferPrimarySelection();
    }
}

void CTextView::EndTypingRun()
{
    if (m_pBuffer)
        m_pBuffer->EndTypingRun();
}

// Moves just the caret and makes its column the wanted one for later up and down moves. Selection,
// anchor and scrolling are left to the caller, which follows up with ChangeSelection, SetSelAnchor
// and BringIntoView as needed.
void CTextView::PlaceCaret(CPoint pos)
{
    EndTypingRun();
    m_ptCaret = pos;
    m_nWantedColumn = ColumnOfChar(pos.y, pos.x);
    RefreshCaret();
}

void CTextView::SelectEverything()
{
    EndTypingRun();
    const int nLast = LineCount() - 1;
    // The caret goes to the end of the text, but BringIntoView is not called, so selecting
    // everything does not itself scroll there.
    m_ptCaret = CPoint(LineLength(nLast), nLast);
    ChangeSelection(CPoint(0, 0), m_ptCaret);
    RefreshCaret();
}

bool CTextView::HighlightRange(CPoint ptStart, int nLength)
{
    EndTypingRun();
    // The range must lie within one line, as only x is advanced: start 4 and length 3 put the
    // caret at 7. The anchor goes to the end too, so a later extending move selects from there and
    // not from ptStart.
    m_ptCaret = CPoint(ptStart.x + nLength, ptStart.y);
    m_ptSelAnchor = m_ptCaret;
    ChangeSelection(ptStart, m_ptCaret);
    RefreshCaret();
    BringIntoView(m_ptCaret);
    return true;
}

void CTextView::CaretOn()
{
    m_bCaretOff = false;
    RefreshCaret();
}

void CTextView::CaretOff()
{
    m_bCaretOff = true;
    RefreshCaret();
}

// A caret one column right of the last whole visible column still counts as
// visible; only further right does the view scroll.
void CTextView::BringIntoView(CPoint pos)
{
    // While scrolling is held only the latest position is remembered; HoldScrolling(false) then
    // scrolls once, straight to it.
    if (m_bScrollingHeld) {
        m_ptHeldPos = pos;
        m_bHeldPosPending = true;
        return;
    }
    int nTop = m_nFirstRow;
    if (pos.y >= nTop + RowsInView())
        nTop = pos.y - RowsInView() + 1;
    if (pos.y < nTop)
        nTop = pos.y;
    nTop = std::max(std::min(nTop, LineCount() - 1), 0);
    if (nTop != m_nFirstRow) {
        ScrollRowsTo(nTop, true);
        SyncSiblingPanes(true);
    }

    const int nColumn = ColumnOfChar(pos.y, pos.x);
    // With 80 columns in view from column 0, a caret at column 80 does not scroll, while one at
    // column 85 moves the left edge to 5.
    int nLeft = m_nFirstColumn;
    if (nLeft + ColumnsInView() < nColumn)
        nLeft = nColumn - ColumnsInView();
    if (nColumn < nLeft)
        nLeft = nColumn;
    // The caret's own line is at least as wide as its column, known or not.
    const int nWidest = std::max(WidestLine(), nColumn);
    // Keeps the last column of the widest line in view: coming back from column 150 to a caret at
    // 120, the end of the widest line, gives 119. In a text without width this yields -1, which
    // the next step raises to 0.
    if (nLeft >= nWidest)
        nLeft = nWidest - 1;
    nLeft = std::max(nLeft, 0);
    if (nLeft != m_nFirstColumn) {
        ScrollColumnsTo(nLeft, true);
        RefreshCaret();
        SyncSiblingPanes(false);
    }
}

void CTextView::HoldScrolling(bool bHold)
{
    // This is a flag and not a count, so the first release ends the hold however often it was set.
    // It must be cleared before BringIntoView runs below, which would otherwise just store the
    // position again.
    m_bScrollingHeld = bHold;
    if (bHold || !m_bHeldPosPending)
        return;
    m_bHeldPosPending = false;
    BringIntoView(m_ptHeldPos);
}

// Focus: the selection and the caret show only while the view has it.

void CTextView::OnSetFocus()
{
    m_bHasFocus = true;
    if (HasSelection())
        RepaintRows(m_ptSelFrom.y, m_ptSelTo.y);
    RefreshCaret();
}

void CTextView::OnKillFocus()
{
    // The flag changes before the caret and the selected rows are refreshed, so that they are
    // drawn for the new state.
    m_bHasFocus = false;
    RefreshCaret();
    if (HasSelection())
        RepaintRows(m_ptSelFrom.y, m_ptSelTo.y);
    // Losing the focus in the middle of a mouse selection ends it.
    if (m_bMouseSelecting)
        EndMouseSelection();
}

// Moves.

void CTextView::FinishMove(bool bExtend, bool bKeepWantedColumn)
{
    // Up and down moves keep the wanted column, so the caret finds its way back after a short
    // line: from column 30 through a line of 5 characters it returns to column 30 on the next long
    // one.
    if (!bKeepWantedColumn)
        m_nWantedColumn = ColumnOfChar(m_ptCaret.y, m_ptCaret.x);
    BringIntoView(m_ptCaret);
    RefreshCaret();
    // A plain move takes the anchor along, which makes the selection below empty. An extending
    // move leaves the anchor, so the selection grows or shrinks at the caret's end.
    if (!bExtend)
        m_ptSelAnchor = m_ptCaret;
    ChangeSelection(m_ptSelAnchor, m_ptCaret);
}

void CTextView::CaretLeft(bool bExtend)
{
    SortSelection();
    // Collapsing a selection is the whole move: the caret lands on its low end and takes no
    // further step. At the very start of the text no branch applies and the caret stays.
    if (IsCollapsing(bExtend))
        m_ptCaret = m_ptSelLow;
    else if (m_ptCaret.x > 0)
        m_ptCaret.x = CTextSteps::PrevChar(LineChars(m_ptCaret.y), m_ptCaret.x);
    else if (m_ptCaret.y > 0)
        m_ptCaret = CPoint(LineLength(m_ptCaret.y - 1), m_ptCaret.y - 1);
    FinishMove(bExtend);
}

void CTextView::CaretRight(bool bExtend)
{
    SortSelection();
    // The mirror of CaretLeft: collapsing lands on the high end, a line end leads to the start of
    // the next line, and the end of the last line holds the caret.
    if (IsCollapsing(bExtend))
        m_ptCaret = m_ptSelHigh;
    else if (m_ptCaret.x >= LineLength(m_ptCaret.y)) {
        if (m_ptCaret.y < LineCount() - 1)
            m_ptCaret = CPoint(0, m_ptCaret.y + 1);
    } else
        m_ptCaret.x = CTextSteps::NextChar(LineChars(m_ptCaret.y), LineLength(m_ptCaret.y), m_ptCaret.x);
    FinishMove(bExtend);
}

void CTextView::CaretWordLeft(bool bExtend)
{
    SortSelection();
    // Collapsing is passed to CaretLeft, which puts the caret on the low end without a word step.
    if (IsCollapsing(bExtend)) {
        CaretLeft(false);
        return;
    }
    // Besides ending the move at the start of the text, this guarantees that a caret at character
    // 0 has a line above it for the step below.
    if (m_ptCaret == CPoint(0, 0))
        return;
    // From a line start the word step goes on from the end of the line above, whereas
    // CaretWordRight does not look for a word stop after changing lines.
    if (m_ptCaret.x == 0)
        m_ptCaret = CPoint(LineLength(m_ptCaret.y - 1), m_ptCaret.y - 1);
    m_ptCaret.x = CTextSteps::WordLeftStop(LineChars(m_ptCaret.y), m_ptCaret.x);
    FinishMove(bExtend);
}

void CTextView::CaretWordRight(bool bExtend)
{
    SortSelection();
    if (IsCollapsing(bExtend)) {
        CaretRight(false);
        return;
    }
    const int nLast = LineCount() - 1;
    // Past this test a caret at a line end has a line below it, so y + 1 is valid further down.
    if (m_ptCaret.y >= nLast && m_ptCaret.x >= LineLength(m_ptCaret.y))
        return;
    // From a line end the word move stops at the start of the next line
    // with text.
    if (m_ptCaret.x >= LineLength(m_ptCaret.y)) {
        m_ptCaret = CPoint(0, m_ptCaret.y + 1);
        if (LineLength(m_ptCaret.y) == 0)
            CaretRight(bExtend);
        else
            FinishMove(bExtend);
        return;
    }
    m_ptCaret.x = CTextSteps::WordRightStop(LineChars(m_ptCaret.y), LineLength(m_ptCaret.y), m_ptCaret.x);
    FinishMove(bExtend);
}

void CTextView::CaretUp(bool bExtend)
{
    SortSelection();
    // Unlike the moves to left and right, this goes to the end of the selection and then still
    // moves one line from there.
    if (IsCollapsing(bExtend))
        m_ptCaret = m_ptSelLow;
    if (m_ptCaret.y > 0) {
        // -1 stands for no wanted column yet. It has to be taken from the caret before the line
        // changes.
        if (m_nWantedColumn == -1)
            m_nWantedColumn = ColumnOfChar(m_ptCaret.y, m_ptCaret.x);
        --m_ptCaret.y;
        // The wanted column may lie beyond a shorter line, so the caret is held at that line's
        // end.
        m_ptCaret.x = std::min(CharAtColumn(m_ptCaret.y, m_nWantedColumn), LineLength(m_ptCaret.y));
    }
    FinishMove(bExtend, true);
}

void CTextView::CaretDown(bool bExtend)
{
    SortSelection();
    // Going down starts from the high end of the selection, so the caret leaves it on the far
    // side; the rest mirrors CaretUp.
    if (IsCollapsing(bExtend))
        m_ptCaret = m_ptSelHigh;
    if (m_ptCaret.y < LineCount() - 1) {
        if (m_nWantedColumn == -1)
            m_nWantedColumn = ColumnOfChar(m_ptCaret.y, m_ptCaret.x);
        ++m_ptCaret.y;
        m_ptCaret.x = std::min(CharAtColumn(m_ptCaret.y, m_nWantedColumn), LineLength(m_ptCaret.y));
    }
    FinishMove(bExtend, true);
}

// A page move keeps the caret's row on the screen: view and caret go the
// same p - 1 lines. A window shorter than a row counts as one row, so a
// page move never goes the wrong way.
void CTextView::CaretPageUp(bool bExtend)
{
    SortSelection();
    const int p = std::max(RowsInView(), 1);
    const int nTop = std::max(m_nFirstRow - p + 1, 0);
    if (nTop != m_nFirstRow) {
        ScrollRowsTo(nTop, true);
        SyncSiblingPanes(true);
    }
    m_ptCaret.y = std::max(m_ptCaret.y - (p - 1), 0);
    m_ptCaret.x = std::min(m_ptCaret.x, LineLength(m_ptCaret.y));
    FinishMove(bExtend);
}

void CTextView::CaretPageDown(bool bExtend)
{
    SortSelection();
    const int p = std::max(RowsInView(), 1);
    const int nLast = LineCount() - 1;
    // The last line may become the first row: in 100 lines with 20 rows, a first row of 90 goes to
    // 99 and not to 109. The caret's line is held at the same limit.
    const int nTop = std::min(m_nFirstRow + p - 1, nLast);
    if (nTop != m_nFirstRow) {
        ScrollRowsTo(nTop, true);
        SyncSiblingPanes(true);
    }
    m_ptCaret.y = std::min(m_ptCaret.y + (p - 1), nLast);
    m_ptCaret.x = std::min(m_ptCaret.x, LineLength(m_ptCaret.y));
    FinishMove(bExtend);
}

void CTextView::CaretLineEnd(bool bExtend)
{
    SortSelection();
    m_ptCaret.x = LineLength(m_ptCaret.y);
    FinishMove(bExtend);
}

// Home goes to the first non-blank character, and from there to the start
// of the line.
void CTextView::CaretLineStart(bool bExtend)
{
    SortSelection();
    const char* pChars = LineChars(m_ptCaret.y);
    const int nLen = LineLength(m_ptCaret.y);
    int i = 0;
    while (i < nLen && CTextSteps::IsWhiteSpace(pChars[i]))
        ++i;
    // With four blanks before the text, Home goes from character 6 to 4, from 4 to 0 and from 0
    // back to 4. In an empty or blank line i reaches nLen and the caret goes to 0.
    m_ptCaret.x = (i == nLen || m_ptCaret.x == i) ? 0 : i;
    FinishMove(bExtend);
}

void CTextView::CaretTextStart(bool bExtend)
{
    SortSelection();
    m_ptCaret = CPoint(0, 0);
    FinishMove(bExtend);
}

void CTextView::CaretTextEnd(bool bExtend)
{
    SortSelection();
    const int nLast = LineCount() - 1;
    m_ptCaret = CPoint(LineLength(nLast), nLast);
    FinishMove(bExtend);
}

void CTextView::ScrollRowUp()
{
    // Scrolls the view and leaves the caret on its line, even if that line goes out of sight.
    if (m_nFirstRow > 0) {
        ScrollRowsTo(m_nFirstRow - 1, true);
        SyncSiblingPanes(true);
    }
}

void CTextView::ScrollRowDown()
{
    // Stops when the last line is the first row, the same limit that BringIntoView and
    // CaretPageDown keep.
    if (m_nFirstRow < LineCount() - 1) {
        ScrollRowsTo(m_nFirstRow + 1, true);
        SyncSiblingPanes(true);
    }
}

void CTextView::ScrollColumnLeft()
{
    if (m_nFirstColumn > 0) {
        ScrollColumnsTo(m_nFirstColumn - 1, true);
        RefreshCaret();
    }
}

void CTextView::ScrollColumnRight()
{
    // At least one column of the widest line stays in view. The caret is refreshed after the
    // scroll because its place in the window has shifted.
    if (m_nFirstColumn < WidestLine() - 1) {
        ScrollColumnsTo(m_nFirstColumn + 1, true);
        RefreshCaret();
    }
}
