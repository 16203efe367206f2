#pragma once

// The text view, concern by concern:
//   CTextView.cpp           creation, binding, pixels and positions, painting, scroll bars, edits' notices
//   CLineMetrics            line widths, colouring states, long-line checkpoints and their upkeep
//   CTextViewCaret.cpp      the command table, caret, selection, cursor commands, focus
//   CTextViewMouse.cpp      mouse to position, selecting by mouse, auto-scrolling
//   CTextViewDrag.cpp       dragging the selection out
//   CTextViewClipboard.cpp  copy, the clipboard and the primary selection, the status panes
//   CTextViewFind.cpp       Find and Find Next over search/
//   CTextViewBookmarks.cpp  numbered and free bookmarks
//   CTextViewPrint.cpp      page setup and the print job, laid out by CPrintLayout
//   CTextViewDisplay.cpp    line numbers, zoom and the font, remembered in the settings
//   CTextViewAccess         what screen readers ask of the view
//   CDirtyRows, CaretPlace  what is waiting for a paint, where the screen caret stands

#include "base/Geometry.h"
#include "framework/CView.h"
#include "platform/COleDataObject.h"
#include "platform/CWndEvents.h"
#include "platform/ColorRef.h"
#include "platform/LogFont.h"
#include "textbuffer/ITextBufferView.h"
#include "textview/CColourRuns.h"
#include "textview/CDirtyRows.h"
#include "textview/CLineMetrics.h"
#include "textview/CaretPlace.h"
#include "textview/ColourRun.h"
#include "textview/ILineSource.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CCmdUI;
class CDC;
class CFont;
class CImageList;
class CPrintLayout;
class CTextBuffer;
class CTextViewAccess;
class CWndView;
struct CPrintInfo;

// The read-only view of a text buffer: lines in a fixed-pitch font beside a
// 20-pixel margin, tabs expanded, coloured by a line scanner, with a caret,
// a selection and two scroll bars. Derived views add editing and colouring.
class CTextView : public CView, public ITextBufferView, public CWndEvents, public ILineSource {
public:
    static constexpr int MARGIN_WIDTH = 20;

    CTextView();
    ~CTextView() override;

    QWidget* GetWidget() override;
    CWndView* GetWnd() const { return m_pWnd.get(); }
    void OnInitialUpdate() override;

    virtual void ResetViewState();
    virtual void SyncSiblingPanes(bool bVertical);
    virtual void FollowSiblingPane(CTextView* pSource, bool bVertical);
    int LineCount() const override;
    int LineLength(int nLine) const override;
    virtual int LineColumns(int nLine);
    const char* LineChars(int nLine) const override;
    virtual uint32_t LineFlags(int nLine) const;
    virtual COLORREF ColourOf(int nColourIndex) const;
    virtual bool IsItalicIndex(int nColourIndex) const;
    virtual bool IsBoldIndex(int nColourIndex) const;
    virtual void PaintLineText(CDC& dc, const CRect& rc, int nLine);
    virtual void PaintLineMargin(CDC& dc, const CRect& rc, int nLine);
    virtual void PaintLineNumber(CDC& dc, const CRect& rc, int nLine);
    // No colouring: a view that colours overrides both.
    ScanState ScanLine(ScanState state, int nLine, CColourRuns* pRuns) override;
    ScanState ScanLineFrom(ScanCursor& cursor, int nLine, int nStop, CColourRuns* pRuns) override;
    virtual CTextBuffer* FindBuffer();
    // True when the view may change its buffer's text.
    virtual bool CanEdit() { return false; }
    // Replaces the text between two positions for an assistive tool, as one
    // undo step; false when the view does not edit.
    virtual bool ReplaceRangeForTools(CPoint ptFrom, CPoint ptTo, const std::string& strText);
    void OnBufferChanged(ITextBufferView* pSource, const CEditHint* pHint, uint32_t dwHints, int nLine) override;
    void OnPostedMessage(std::unique_ptr<CPostedMessage> pMessage) override;
    void OnEditAction(int nAction, const char* pszText) override;

    // Geometry.
    int RowHeight();
    int CellWidth();
    void MeasureCell();
    int TabWidth() const { return m_metrics.TabWidth(); }
    int RowsInView();
    int ColumnsInView();
    // The widest line's width. Lines an edit added are measured a batch per
    // turn of the event loop; until all are, this is the widest measured so
    // far, but never left of the first column shown.
    int WidestLine();
    bool HasUnmeasuredLines() const { return m_metrics.HasUnmeasuredLines(); }
    // The long lines in view are still being walked ahead while idle.
    bool IsBuildingAhead() const { return m_nBuildAheadTimer != 0; }
    int ColumnOfChar(int nLine, int nChar) const;
    int CharAtColumn(int nLine, int nColumn) const;
    // The character whose cells cover the column (the line end past it);
    // nColumn becomes the column where it starts.
    int CharCoveringColumn(int nLine, int& nColumn) const;
    // Characters before the position (a UTF-8 sequence is one).
    int CharsBefore(CPoint pos) const;
    CPoint PointToPos(CPoint pt);
    CPoint PosToPoint(CPoint pos);
    void NudgeHalfCell(CPoint& pt);
    const CFont* FontVariant(bool bItalic, bool bBold);
    void ApplyViewFont(const LOGFONT& lf);
    // lfDefault with the face and the size the user chose, where the
    // settings hold them.
    static LOGFONT ChosenViewFont(const LOGFONT& lfDefault);
    // The font nSteps pixels larger (smaller when negative), remembered.
    void ZoomBy(int nSteps);
    // The line numbers stand in a gutter between the margin and the text,
    // as wide as the largest number needs.
    void ShowLineNumbers(bool bShow);
    bool HasLineNumbers() const { return m_bLineNumbers; }
    // Where the text area starts: past the margin and the gutter.
    int TextLeft();
    void BindBuffer(CTextBuffer* pBuffer);
    CTextBuffer* GetBuffer() const { return m_pBuffer; }

    // Colouring.
    static void AddColourRun(CColourRuns* pRuns, int nCharPos, int nColourIndex);
    ScanState LineEndState(int nLine);

    // Drawing.
    void PaintSegment(CDC& dc, CPoint& ptOrigin, const CRect& rcClip, const char* pChars, int nStart, int nCount,
                      int nLine);
    void PaintPlainSegment(CDC& dc, CPoint& ptOrigin, const CRect& rcClip, const char* pChars, int nStart,
                           int nCount);
    void ExpandTabs(const char* pChars, int nStart, int nCount, std::string& strOut) const;
    void RepaintRows(int nFirstLine, int nLastLine);
    void RefreshCaret();
    // The caret has just been placed again: after a move, an edit or a scroll.
    virtual void OnCaretPlaced() {}

    // Caret and selection.
    void SortSelection();
    void SelectionBounds(CPoint& ptLow, CPoint& ptHigh);
    bool HasSelection() const { return m_ptSelFrom != m_ptSelTo; }
    // Tests against the bounds as last sorted; the second form sorts first.
    bool PosInSelection(CPoint pos) const;
    bool PosInSortedSelection(CPoint pos);
    void ChangeSelection(CPoint ptFrom, CPoint ptTo);
    void PlaceCaret(CPoint pos);
    CPoint CaretPos() const { return m_ptCaret; }
    void SetSelAnchor(CPoint pos) { m_ptSelAnchor = pos; }
    void BringIntoView(CPoint pos);
    // While held the view does not scroll to what it is asked to show; on
    // release it scrolls to the last such position. Long passes of edits
    // scroll once per repaint instead of once per edit.
    void HoldScrolling(bool bHold);
    void SelectEverything();
    bool HighlightRange(CPoint ptStart, int nLength);
    void CaretOn();
    void CaretOff();
    int FirstRow() const { return m_nFirstRow; }
    int FirstColumn() const { return m_nFirstColumn; }

    // Cursor commands; bExtend keeps the anchor and selects up to the caret.
    void CaretLeft(bool bExtend);
    void CaretRight(bool bExtend);
    void CaretWordLeft(bool bExtend);
    void CaretWordRight(bool bExtend);
    void CaretUp(bool bExtend);
    void CaretDown(bool bExtend);
    void CaretPageUp(bool bExtend);
    void CaretPageDown(bool bExtend);
    void CaretLineEnd(bool bExtend);
    void CaretLineStart(bool bExtend);
    void CaretTextStart(bool bExtend);
    void CaretTextEnd(bool bExtend);
    void ScrollRowUp();
    void ScrollRowDown();
    void ScrollColumnLeft();
    void ScrollColumnRight();

    // Words and lines for the mouse.
    CPoint WordStartBefore(CPoint pos) const;
    CPoint WordEndAfter(CPoint pos) const;
    CPoint PointAfterLine(int nLine) const;

    // Clipboard: text goes out with LF between lines and comes in with
    // CR LF, the buffer's separator.
    void CopySelection();
    virtual void TextBetween(CPoint ptFrom, CPoint ptTo, std::string& strOut);
    virtual bool PutOnClipboard(const std::string& strText);
    virtual bool TakeFromClipboard(std::string& strOut);
    virtual bool ClipboardHasText();
    // The desktop's primary selection: the view offers its last selection
    // whenever a new one is made, and the text is copied only when asked for.
    virtual void OfferPrimarySelection();
    virtual bool TakePrimarySelection(std::string& strOut);
    void PrimarySelectionText(std::string& strOut);
    // Text from the desktop as the buffer takes it: up to its first NUL byte,
    // a lone LF turned into CR LF.
    static void LinesFromDesktop(std::string_view text, std::string& strOut);

    // Dragging the selection out of the view. The payload is the selected
    // text, whose range the view keeps up to date while the drag runs.
    virtual bool MakeDragPayload(std::string& strText);
    virtual DROPEFFECT DragEffects();
    // After a drag from this view that a target accepted.
    virtual void OnDragSourceDone(DROPEFFECT effect);

    // Where a search in the direction of dwOptions starts: the caret, or
    // for an upward search the start of the selection, so that repeated
    // searches step through the matches.
    CPoint SearchStart(uint32_t dwOptions);
    // The message of a failed search.
    static void ReportNotFound(const std::string& strPattern);
    // The message of a pattern or replacement that cannot be used, with the
    // reason (IDS_REGEX_INVALID or IDS_REPLACEMENT_INVALID).
    static void ReportBadPattern(UINT nMessageID, const std::string& strReason);

    // Scrolling.
    void ScrollRowsTo(int nLine, bool bTrack);
    void ScrollColumnsTo(int nColumn, bool bTrack);
    void SyncVScrollBar();
    void SyncHScrollBar();

    // Printing: the text in the view's plain font at half its screen size,
    // long lines broken to the width between the margins of the settings,
    // a footer "Page N/M" on every page.
    void OnBeginPrinting(CDC& dc, CPrintInfo& info) override;
    void OnPrepareDC(CDC& dc, CPrintInfo* pInfo) override;
    void OnPrint(CDC& dc, CPrintInfo& info) override;
    void OnEndPrinting(CDC& dc, CPrintInfo& info) override;
    void LayoutPages(CDC& dc, const CPrintInfo& info);
    // Pages of the job laid out, 0 before the layout.
    int PageCount() const;
    virtual void PrintPageHeader(CDC& dc, int nPage);
    virtual void PrintPageFooter(CDC& dc, int nPage);
    virtual void PageHeaderText(int nPage, std::string& strOut);
    virtual void PageFooterText(int nPage, std::string& strOut);

protected:
    virtual void PreCreateWindow(CREATESTRUCT& cs);
    // The window has just been made.
    virtual void OnCreate() {}
    const CMDMAP* GetCommandMap() const override;

    void OnDraw(CDC& dc, const CRect& rcUpdate) override;
    void OnSize(int cx, int cy) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnLButtonDown(unsigned nFlags, CPoint pt) override;
    void OnLButtonUp(unsigned nFlags, CPoint pt) override;
    void OnLButtonDblClk(unsigned nFlags, CPoint pt) override;
    void OnLButtonTripleClk(unsigned nFlags, CPoint pt) override;
    void OnRButtonDown(unsigned nFlags, CPoint pt) override;
    void OnMouseMove(unsigned nFlags, CPoint pt) override;
    bool OnSetCursor(CPoint pt) override;
    bool OnMouseWheel(unsigned nFlags, int nDelta, CPoint pt) override;
    void OnTimer(int nIDEvent) override;
    void OnVScroll(int nCode, int nPos) override;
    void OnHScroll(int nCode, int nPos) override;
    void OnSysColorChange() override;

    CTextBuffer* m_pBuffer = nullptr;
    int m_nFirstRow = 0;
    int m_nFirstColumn = 0;
    int m_nRowHeight = -1;
    int m_nCellWidth = -1;
    int m_nRowsInView = -1;
    int m_nColumnsInView = -1;
    // Line widths, colouring states and long-line checkpoints.
    CLineMetrics m_metrics;
    LOGFONT m_lfView;
    std::unique_ptr<CFont> m_apFontVariants[4];

    CPoint m_ptCaret;
    int m_nWantedColumn = -1;
    CPoint m_ptSelAnchor;
    CPoint m_ptSelFrom;
    CPoint m_ptSelTo;
    CPoint m_ptSelLow;
    CPoint m_ptSelHigh;
    bool m_bHasFocus = false;
    bool m_bCaretOff = false;
    bool m_bShowSelAlways = false;
    bool m_bScrollingHeld = false;
    bool m_bHeldPosPending = false;
    CPoint m_ptHeldPos;

    bool m_bMouseSelecting = false;
    bool m_bByWords = false;
    bool m_bByLines = false;
    // Lines are selected also while the pointer is over the text (after a
    // triple click), not only over the margin.
    bool m_bLinesOverText = false;
    int m_nScrollTimer = 0;
    // Walks the long lines in view in slices while idle (0: not running).
    int m_nBuildAheadTimer = 0;
    bool m_bDragPending = false;
    bool m_bDragActive = false;
    CPoint m_ptDragFrom;
    CPoint m_ptDragTo;

    std::unique_ptr<CImageList> m_pMarkImages;
    // The horizontal bar has not yet heard of the last width change.
    bool m_bHScrollStale = false;
    // Next, Previous and Clear All of the free bookmarks are enabled.
    bool m_bFreeBookmarks = false;
    // The last selection made, moved by edits: the primary selection's text.
    bool m_bHasPrimary = false;
    CPoint m_ptPrimaryFrom;
    CPoint m_ptPrimaryTo;

    CDirtyRows m_dirtyRows;
    // What RefreshCaret last placed the screen caret by; none: not placed.
    std::optional<CARETPLACE> m_caretPlaced;

    // The search of the last Find dialog.
    bool m_bHaveLastSearch = false;
    uint32_t m_dwLastSearchOptions = 0;
    std::string m_strLastPattern;

    void OnCursorCommand(UINT nID);
    void OnEditSelectAll();
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdatePositionPane(CCmdUI* pCmdUI);
    void OnUpdateLineEndPane(CCmdUI* pCmdUI);
    void OnUpdateEncodingPane(CCmdUI* pCmdUI);
    void OnEditFind();
    void OnEditRepeat();
    void OnFindPrevious();
    void OnUpdateEditRepeat(CCmdUI* pCmdUI);
    void OnGoToLine();
    // While set the selection shows although the view has no focus.
    void ShowSelectionAlways(bool bShow);
    void OnFilePageSetup();
    void OnViewLineNumbers();
    void OnUpdateViewLineNumbers(CCmdUI* pCmdUI);
    void OnViewZoom(UINT nID);
    void OnViewFont();

    // Bookmarks.
    void OnToggleNumberedBookmark(UINT nID);
    void OnGoToNumberedBookmark(UINT nID);
    void OnClearNumberedBookmarks();
    void OnToggleFreeBookmark();
    void OnNextFreeBookmark();
    void OnPrevFreeBookmark();
    void OnClearFreeBookmarks();
    void OnUpdateFreeBookmarks(CCmdUI* pCmdUI);
    void MoveToBookmarkLine(int nLine);

private:
    static constexpr int BUILD_AHEAD_TIMER = 1002;

    bool HasBufferLine(int nLine) const;
    // The caret moved by key, mouse or command: typing no longer continues.
    void EndTypingRun();
    void FinishMove(bool bExtend, bool bKeepWantedColumn = false);
    bool IsCollapsing(bool bExtend) const { return !bExtend && HasSelection(); }
    void StartMouseSelection(bool bByWords, bool bByLines, bool bLinesOverText = false);
    void StartDrag();
    void EndMouseSelection();
    void OnMarginButtonDown(bool bShift, bool bCtrl, CPoint pt);
    void SelectLineByMouse(bool bShift, CPoint pt);
    void OnTextButtonDown(bool bShift, bool bCtrl, CPoint pt);
    void SetCaretByMouse(CPoint pos);
    void MoveByLines(CPoint pos);
    void WordSelectionTo(CPoint pos, CPoint& ptStart, CPoint& ptEnd) const;
    void LineSelectionTo(CPoint pos, CPoint& ptStart, CPoint& ptEnd) const;
    bool AutoScrollRows(CPoint pt, const CRect& rcClient);
    bool AutoScrollColumns(CPoint pt, const CRect& rcClient);
    CRect ClientRect() const;
    void CreateWindowOnce();
    void TakeSiblingPositions();
    void MarkHScrollStale();
    void InvalidateFromLine(int nLine);
    CARETPLACE CaretPlace() const;
    bool IsCaretPlaced() const;
    void BuildAheadWhenIdle();
    void OnBuildAheadTimer();
    int LastRowInView();
    void AdjustPositions(const CEditHint& hint);
    void VisibleChars(int nLine, int nRight, int& nFirst, int& nFirstColumn, int& nEnd);
    void ReadDisplaySettings();
    // Fits the gutter to the line count; true when its width changed.
    bool FitGutter();
    void GutterResized();
    LOGFONT ShownFont();
    void UseFont(const LOGFONT& lf, bool bFaceChosen);

    // Declared before the window, which tools may still ask while it goes.
    std::unique_ptr<CTextViewAccess> m_pAccess;
    std::unique_ptr<CWndView> m_pWnd;
    CColourRuns m_runs; // reused by every painted line
    std::string m_strExpanded;

    // The print job's pages, from its layout to its end.
    std::unique_ptr<CPrintLayout> m_pPrintLayout;
    bool m_bHeaderOn = false;
    bool m_bFooterOn = true;

    bool m_bLineNumbers = false;
    int m_nGutterDigits = 0; // 0: no gutter
    int m_nWheelZoom = 0;    // a part of a wheel notch, kept for the next
    // The last display setting could not be written; the next failure is not told again.
    bool m_bDisplayUnsaved = false;
};
