// The text view's creation, painting, scroll bars, positions and the notices of
// the buffer's edits.

#include "textview/CTextView.h"

#include "base/CUtf8.h"
#include "framework/CSplitterWnd.h"
#include "platform/CAccessibleText.h"
#include "platform/CClipboard.h"
#include "platform/CDC.h"
#include "platform/CFont.h"
#include "platform/CImageList.h"
#include "platform/CWndView.h"
#include "res/MarkPictures.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/EditHints.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CLineLayout.h"
#include "textview/CPrintLayout.h"
#include "textview/CTextViewAccess.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Line flags that pick a margin picture, first match wins.
struct MARKENTRY {
    uint32_t dwFlag;
    int nImage;
};
const MARKENTRY kMarkTable[] = {
    {LINE_BOOKMARK_1, 3}, {LINE_BOOKMARK_2, 4},  {LINE_BOOKMARK_3, 5},     {LINE_BOOKMARK_4, 6},
    {LINE_BOOKMARK_5, 7}, {LINE_BOOKMARK_6, 8},  {LINE_BOOKMARK_7, 9},     {LINE_BOOKMARK_8, 10},
    {LINE_BOOKMARK_9, 11}, {LINE_BOOKMARK_0, 12}, {LINE_FREE_BOOKMARK, 13},
};

constexpr int MARK_SIZE = 16;
// Asks the view to bring its horizontal scroll bar up to date.
constexpr UINT WM_SYNC_HSCROLL = WM_USER + 0x101;
// The table above uses picture indexes up to 13, so a usable picture strip holds at least 14.
constexpr int MARK_IMAGES = 14;
// Lines whose widths are measured per turn of the event loop after a big edit.
constexpr int kLinesMeasuredPerTurn = 8192;

// The view's font until the document gives it one.
LOGFONT FixedSysFont()
{
    LOGFONT lf;
    lf.lfWeight = 400;
    lf.lfCharSet = 1;
    std::strcpy(lf.lfFaceName, "FixedSys");
    return lf;
}

} // namespace

CTextView::CTextView() : m_metrics(*this), m_lfView(FixedSysFont()), m_pPrintLayout(std::make_unique<CPrintLayout>())
{
    // A virtual call in a constructor reaches this class's own version, so the override of a
    // derived view does not run here.
    ResetViewState();
}

CTextView::~CTextView()
{
    CClipboard::WithdrawSelection(this);
    if (m_pBuffer)
        m_pBuffer->DetachView(this);
    // Cleared before the window goes: whatever asks for lines during its teardown gets the single
    // empty line instead of the buffer.
    m_pBuffer = nullptr;
    m_pWnd.reset();
}

void CTextView::PreCreateWindow(CREATESTRUCT& cs)
{
    // A splitter here lends no scroll bars to its panes, so the view always
    // has its own.
    cs.style |= WS_HSCROLL | WS_VSCROLL;
}

void CTextView::CreateWindowOnce()
{
    // GetWidget comes through here on each call; only the first makes the window. The later steps
    // rely on m_pWnd being set, and OnCreate runs last so that a derived view finds keys and
    // settings loaded.
    if (m_pWnd)
        return;
    CREATESTRUCT cs;
    PreCreateWindow(cs);
    m_pWnd = std::make_unique<CWndView>(*this, cs, this);
    m_pAccess = std::make_unique<CTextViewAccess>(*this);
    m_pWnd->SetAccessibleText(m_pAccess.get());
    CAccessibleText::InstallFactory();
    LoadKeyTable(IDR_VIEW_KEYS);
    ReadDisplaySettings();
    OnCreate();
}

QWidget* CTextView::GetWidget()
{
    CreateWindowOnce();
    return m_pWnd.get();
}

CRect CTextView::ClientRect() const
{
    return m_pWnd ? m_pWnd->GetClientRect() : CRect();
}

void CTextView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Null makes BindBuffer ask FindBuffer. The sibling's row is taken afterwards, because binding
    // resets the first row to 0.
    BindBuffer(nullptr);
    TakeSiblingPositions();
}

void CTextView::ResetViewState()
{
    m_nFirstRow = m_nFirstColumn = 0;
    // -1 marks a measure as unknown; RowHeight, CellWidth, RowsInView and ColumnsInView work it
    // out again at their next call.
    m_nRowHeight = m_nCellWidth = -1;
    m_nRowsInView = m_nColumnsInView = m_nWantedColumn = -1;
    m_ptSelAnchor = CPoint(0, 0);
    m_pMarkImages.reset();
    for (auto& pFont : m_apFontVariants)
        pFont.reset();
    m_metrics.Reset();
    FitGutter();
    m_ptCaret = m_ptSelFrom = m_ptSelTo = CPoint(0, 0);
    if (m_bMouseSelecting)
        EndMouseSelection();
    m_bDragPending = false;
    m_bHScrollStale = false;
    m_bShowSelAlways = false;
    m_bHasPrimary = false;
    m_bFreeBookmarks = false;
    m_bHaveLastSearch = false;
    m_bHeaderOn = false;
    m_bFooterOn = true;
    if (m_pWnd)
        RefreshCaret();
}

void CTextView::BindBuffer(CTextBuffer* pBuffer)
{
    // The old buffer is left before the new one is joined, also when both are the same. With no
    // argument and nothing from FindBuffer the view stays unbound and shows one empty line.
    if (m_pBuffer)
        m_pBuffer->DetachView(this);
    if (!pBuffer)
        pBuffer = FindBuffer();
    m_pBuffer = pBuffer;
    if (m_pBuffer)
        m_pBuffer->AttachView(this);
    ResetViewState();
    SyncVScrollBar();
    SyncHScrollBar();
}

CTextBuffer* CTextView::FindBuffer()
{
    return nullptr;
}

bool CTextView::ReplaceRangeForTools(CPoint, CPoint, const std::string&)
{
    return false;
}

// Lines as the view sees them: one empty line without a buffer, and while
// the buffer is emptied before it is filled again.

bool CTextView::HasBufferLine(int nLine) const
{
    // Only the upper bound is tested, so callers must not pass a negative line.
    return m_pBuffer && nLine < m_pBuffer->LineCount();
}

int CTextView::LineCount() const
{
    return m_pBuffer ? std::max(m_pBuffer->LineCount(), 1) : 1;
}

int CTextView::LineLength(int nLine) const
{
    return HasBufferLine(nLine) ? m_pBuffer->LineLength(nLine) : 0;
}

const char* CTextView::LineChars(int nLine) const
{
    return HasBufferLine(nLine) ? m_pBuffer->LineChars(nLine) : "";
}

uint32_t CTextView::LineFlags(int nLine) const
{
    return HasBufferLine(nLine) ? m_pBuffer->LineFlags(nLine) : 0;
}

int CTextView::LineColumns(int nLine)
{
    return m_metrics.LineColumns(nLine);
}

// Geometry.

void CTextView::MeasureCell()
{
    const CFont* pFont = FontVariant(false, false);
    // Declared outside the block because pFont may point to it until the text extent has been
    // taken.
    CFont fontDefault;
    if (!pFont) {
        fontDefault.CreateFontIndirect(FixedSysFont());
        pFont = &fontDefault;
    }
    const CSize size = CDC::TextExtentOf(*pFont, "X", 1);
    // Both sizes are used as divisors, so neither may be 0.
    m_nRowHeight = std::max(size.cy, 1);
    m_nCellWidth = std::max(size.cx, 1);
}

int CTextView::RowHeight()
{
    if (m_nRowHeight == -1)
        MeasureCell();
    return m_nRowHeight;
}

int CTextView::CellWidth()
{
    if (m_nCellWidth == -1)
        MeasureCell();
    return m_nCellWidth;
}

int CTextView::RowsInView()
{
    // Only whole rows count: 100 pixels at 16 a row give 6. Code that needs the partial row as
    // well adds 1.
    if (m_nRowsInView == -1)
        m_nRowsInView = ClientRect().Height() / RowHeight();
    return m_nRowsInView;
}

int CTextView::ColumnsInView()
{
    if (m_nColumnsInView == -1)
        m_nColumnsInView = std::max(ClientRect().Width() - TextLeft(), 0) / CellWidth();
    return m_nColumnsInView;
}

// A paste of many lines thus returns before their widths are known, and
// the bar grows to them over the next turns.
int CTextView::WidestLine()
{
    if (!m_metrics.IsWidestKnown()) {
        // Without a window MarkHScrollStale posts nothing, so no later turn would go on measuring;
        // all lines are then measured at once.
        m_metrics.MeasureWidths(m_pWnd ? kLinesMeasuredPerTurn : INT_MAX);
        if (m_metrics.HasUnmeasuredLines())
            MarkHScrollStale();
    }
    const int nWidest = m_metrics.WidestMeasured();
    // The bar's range ends at this value less 1, so adding 1 to the first column keeps the current
    // scroll position inside the range while widths are still missing.
    return m_metrics.HasUnmeasuredLines() ? std::max(nWidest, m_nFirstColumn + 1) : nWidest;
}

int CTextView::ColumnOfChar(int nLine, int nChar) const
{
    return m_metrics.ColumnOfChar(nLine, nChar);
}

int CTextView::CharsBefore(CPoint pos) const
{
    return m_metrics.CharsBefore(pos.y, pos.x);
}

int CTextView::CharAtColumn(int nLine, int nColumn) const
{
    return m_metrics.CharAtColumn(nLine, nColumn);
}

int CTextView::CharCoveringColumn(int nLine, int& nColumn) const
{
    return m_metrics.CharCoveringColumn(nLine, nColumn);
}

CPoint CTextView::PointToPos(CPoint pt)
{
    int nLine = pt.y / RowHeight() + m_nFirstRow;
    nLine = std::max(std::min(nLine, LineCount() - 1), 0);
    int nColumn = std::max((pt.x - TextLeft()) / CellWidth() + m_nFirstColumn, 0);
    // The column snaps to the start of the character covering it, so a point anywhere within a tab
    // gives the tab's own position.
    return CPoint(CharCoveringColumn(nLine, nColumn), nLine);
}

CPoint CTextView::PosToPoint(CPoint pos)
{
    return CPoint((ColumnOfChar(pos.y, pos.x) - m_nFirstColumn) * CellWidth() + TextLeft(),
                  (pos.y - m_nFirstRow) * RowHeight());
}

void CTextView::NudgeHalfCell(CPoint& pt)
{
    // Applied before PointToPos, this turns its rounding down into rounding to the nearest cell
    // edge: with cells of 8 pixels, an offset of 3 becomes 7 and stays in column 0, while 5
    // becomes 10 - 1 = 9 and gives column 1.
    pt.x += CellWidth() / 2;
}

const CFont* CTextView::FontVariant(bool bItalic, bool bBold)
{
    // Slots 0 to 3 are plain, bold, italic and bold italic. A font that cannot be created leaves
    // its slot empty: the caller gets null, and the next call tries again.
    const int nSlot = (bItalic ? 2 : 0) + (bBold ? 1 : 0);
    std::unique_ptr<CFont>& pFont = m_apFontVariants[nSlot];
    if (!pFont) {
        LOGFONT lf = m_lfView;
        lf.lfWeight = bBold ? 700 : 400;
        lf.lfItalic = bItalic;
        auto pNew = std::make_unique<CFont>();
        if (pNew->CreateFontIndirect(lf))
            pFont = std::move(pNew);
    }
    return pFont.get();
}

void CTextView::ApplyViewFont(const LOGFONT& lf)
{
    m_lfView = lf;
    // Everything derived from the old font is dropped before the scroll bars are brought up to
    // date, since they measure with the new one.
    m_nRowsInView = m_nColumnsInView = m_nCellWidth = m_nRowHeight = -1;
    for (auto& pFont : m_apFontVariants)
        pFont.reset();
    if (m_pWnd) {
        SyncVScrollBar();
        SyncHScrollBar();
        RefreshCaret();
        m_pWnd->Invalidate();
    }
}

// Colouring.

void CTextView::AddColourRun(CColourRuns* pRuns, int nCharPos, int nColourIndex)
{
    // A null pRuns is allowed, for a scan that wants only the resulting state.
    if (pRuns)
        pRuns->Add(nCharPos, nColourIndex);
}

ScanState CTextView::ScanLine(ScanState, int, CColourRuns*)
{
    return 0;
}

ScanState CTextView::ScanLineFrom(ScanCursor& cursor, int, int nStop, CColourRuns*)
{
    cursor.nPos = nStop;
    return 0;
}

// The long lines in view are walked ahead a slice per turn of the event
// loop after they are first shown, and idle stays idle once they are.
void CTextView::BuildAheadWhenIdle()
{
    // OnDraw calls this after each paint, so a running timer must not be started a second time.
    if (m_nBuildAheadTimer || !m_pWnd)
        return;
    if (m_metrics.NeedsBuildAhead(m_nFirstRow, LastRowInView()))
        m_nBuildAheadTimer = m_pWnd->SetTimer(BUILD_AHEAD_TIMER, 0);
}

void CTextView::OnBuildAheadTimer()
{
    // The rows are read afresh at each tick, so the work follows a scroll made in between.
    // Clearing the timer's id once nothing is left lets a later paint start it again.
    if (!m_metrics.BuildAheadSlice(m_nFirstRow, LastRowInView())) {
        m_pWnd->KillTimer(BUILD_AHEAD_TIMER);
        m_nBuildAheadTimer = 0;
    }
}

// One past the last line with a row in the window, a partial row included.
int CTextView::LastRowInView()
{
    return std::min(LineCount(), m_nFirstRow + RowsInView() + 1);
}

ScanState CTextView::LineEndState(int nLine)
{
    return m_metrics.LineEndState(nLine);
}

COLORREF CTextView::ColourOf(int nColourIndex) const
{
    // System colours need the window; without one, fixed colours stand in. An index that has no
    // case here comes out red.
    switch (nColourIndex) {
    case CI_PAST_END:
    case CI_TEXT_BACK: return m_pWnd ? m_pWnd->GetSysColor(COLOR_WINDOW) : RGB(255, 255, 255);
    case CI_TEXT: return m_pWnd ? m_pWnd->GetSysColor(COLOR_WINDOWTEXT) : RGB(0, 0, 0);
    case CI_MARGIN: return m_pWnd ? m_pWnd->GetSysColor(COLOR_SCROLLBAR) : RGB(200, 200, 200);
    case CI_SEL_BACK: return RGB(0, 0, 0);
    case CI_SEL_TEXT: return RGB(255, 255, 255);
    case CI_KEYWORD: return RGB(0, 0, 255);
    case CI_COMMENT: return RGB(128, 128, 128);
    case CI_SPARE_8: return RGB(128, 0, 0);
    case CI_SPARE_9: return RGB(0, 0, 0);
    case CI_STRING: return RGB(0, 128, 0);
    case CI_SPARE_11: return RGB(0, 128, 192);
    case CI_MATCHING_TAG: return RGB(255, 225, 140);
    case CI_TAG: return RGB(128, 0, 0);
    case CI_LINE_NUMBER: return RGB(72, 72, 72);
    default: return RGB(255, 0, 0);
    }
}

bool CTextView::IsItalicIndex(int) const
{
    return false;
}

bool CTextView::IsBoldIndex(int) const
{
    return false;
}

// Buffer notifications.

void CTextView::OnBufferChanged(ITextBufferView*, const CEditHint* pHint, uint32_t dwHints, int nLine)
{
    if (m_pAccess)
        m_pAccess->OnBufferChanged(pHint, dwHints);
    // After a reload the old positions mean nothing, so everything is reset and the hint is not
    // applied.
    if (dwHints & VU_RELOAD) {
        ResetViewState();
        SyncVScrollBar();
        SyncHScrollBar();
        if (m_pWnd)
            m_pWnd->Invalidate();
        return;
    }
    if (nLine < 0)
        nLine = 0;
    // The metrics must take in the edit before the steps below, which ask them for columns and
    // widths.
    m_metrics.OnEdit(dwHints, nLine, pHint);
    InvalidateFromLine(nLine);
    if (pHint) {
        AdjustPositions(*pHint);
        // The caret is placed again only if something it depends on has changed, or if the edit
        // touched its line, where the same character may now stand in another column.
        if (!IsCaretPlaced() || (m_ptCaret.y >= pHint->ptFrom.y && m_ptCaret.y <= pHint->ptTo.y))
            RefreshCaret();
    }
    // FitGutter is reached only when the line count changed, and GutterResized only when that gave
    // the gutter another width.
    if ((dwHints & VU_LINECOUNT) && FitGutter())
        GutterResized();
    if (dwHints & VU_LINECOUNT)
        SyncVScrollBar();
    if (dwHints & VU_WIDTH)
        MarkHScrollStale();
}

void CTextView::InvalidateFromLine(int nLine)
{
    // The rows are repainted down to the bottom of the window, because an edit may shift the lines
    // below it or change their colouring state.
    if (m_pWnd && m_dirtyRows.Mark(nLine, m_nFirstRow, m_nFirstColumn))
        RepaintRows(nLine, -1);
}

// A pass of edits over many lines brings the bar up to date once, at the
// next paint or turn of the event loop, instead of once per edit.
void CTextView::MarkHScrollStale()
{
    if (!m_pWnd || m_bHScrollStale)
        return;
    // While the flag is set no second message is posted; SyncHScrollBar clears it.
    m_bHScrollStale = true;
    PostMessage(std::make_unique<CPostedMessage>(WM_SYNC_HSCROLL));
}

void CTextView::OnPostedMessage(std::unique_ptr<CPostedMessage> pMessage)
{
    if (pMessage->Message() != WM_SYNC_HSCROLL)
        return;
    // Forgetting the widest line makes WidestLine measure again during the sync below. If lines
    // still remain, it posts the next message, and the chain ends when none are left.
    if (m_metrics.HasUnmeasuredLines())
        m_metrics.ForgetWidest(); // measure the next batch
    // A paint may have updated the bar before this message arrived; with nothing left to measure
    // there is then nothing to do.
    if (m_bHScrollStale || m_metrics.HasUnmeasuredLines())
        SyncHScrollBar();
}

// Positions before the edit stay, which is the usual case in a pass of
// edits going down the text.
void CTextView::AdjustPositions(const CEditHint& hint)
{
    const CPoint ptTop(0, m_nFirstRow);
    // Everything that an edit could move must appear in this test. The start of the primary
    // selection needs no test of its own, as it does not lie past its end.
    if (m_ptCaret < hint.ptFrom && m_ptSelFrom < hint.ptFrom && m_ptSelTo < hint.ptFrom
        && m_ptSelAnchor < hint.ptFrom && ptTop < hint.ptFrom && !m_bDragActive && m_ptPrimaryTo < hint.ptFrom)
        return;
    for (CPoint* pPos : {&m_ptCaret, &m_ptSelFrom, &m_ptSelTo, &m_ptSelAnchor, &m_ptPrimaryTo})
        hint.AdjustPoint(*pPos);
    // Text put in just before the kept selection is not part of it.
    if (hint.IsInsertion() && m_ptPrimaryFrom == hint.ptFrom)
        m_ptPrimaryFrom = hint.ptTo;
    else
        hint.AdjustPoint(m_ptPrimaryFrom);
    if (m_bDragActive) {
        hint.AdjustPoint(m_ptDragFrom);
        hint.AdjustPoint(m_ptDragTo);
    }
    // The top row moves with the text like any other position: three lines put in above a window
    // at row 10 make it row 13, and the lines in view stay where they are.
    CPoint ptNewTop = ptTop;
    hint.AdjustPoint(ptNewTop);
    m_nFirstRow = ptNewTop.y;
}

void CTextView::OnEditAction(int, const char*) {}

// Drawing.

void CTextView::OnDraw(CDC& dc, const CRect& rcUpdate)
{
    // The marked rows are being painted now, so the next edit has to invalidate again.
    m_dirtyRows.Painted();
    // Done before any row is drawn, because it may move the first column back to 0.
    if (m_bHScrollStale)
        SyncHScrollBar();
    const CRect rcClient = ClientRect();
    const int nLineCount = LineCount();
    const int nRowHeight = RowHeight();
    // PosInSelection and PaintSegment read the sorted bounds and do not sort them, so this has to
    // come before the rows.
    SortSelection();
    // Rows above the update rectangle would not reach the screen.
    const int nSkipped = std::max(rcUpdate.top, 0) / nRowHeight;
    // With rows of 16 pixels, an update rectangle starting at 50 skips 3 rows and begins at y =
    // 48.
    int nLine = m_nFirstRow + nSkipped;
    const int nTextLeft = TextLeft();
    for (int y = nSkipped * nRowHeight; y < rcClient.bottom && y < rcUpdate.bottom; y += nRowHeight, ++nLine) {
        // -1 stands for a row past the last line, which the painters fill with background only.
        const int nPainted = nLine < nLineCount ? nLine : -1;
        PaintLineMargin(dc, CRect(0, y, MARGIN_WIDTH, y + nRowHeight), nPainted);
        if (nTextLeft > MARGIN_WIDTH)
            PaintLineNumber(dc, CRect(MARGIN_WIDTH, y, nTextLeft, y + nRowHeight), nPainted);
        PaintLineText(dc, CRect(nTextLeft, y, rcClient.right, y + nRowHeight), nPainted);
    }
    BuildAheadWhenIdle();
}

void CTextView::PaintLineMargin(CDC& dc, const CRect& rc, int nLine)
{
    dc.FillSolidRect(rc, ColourOf(CI_MARGIN));
    if (nLine < 0)
        return;
    const uint32_t dwFlags = LineFlags(nLine);
    for (const MARKENTRY& mark : kMarkTable) {
        if (!(dwFlags & mark.dwFlag))
            continue;
        // The pictures are loaded when the first marked line is painted. A strip that fails to
        // load or is too short is dropped, and the next marked line tries again.
        if (!m_pMarkImages) {
            auto pImages = std::make_unique<CImageList>();
            if (!pImages->Create(QString::fromLatin1(MarkPicturesPath()), MARK_SIZE, MARK_SIZE)
                || pImages->ImageCount() < MARK_IMAGES)
                return;
            m_pMarkImages = std::move(pImages);
        }
        dc.DrawImage(*m_pMarkImages, mark.nImage, CPoint(rc.left + 2, rc.top + (rc.Height() - MARK_SIZE) / 2));
        // Only one picture fits a row, so a numbered bookmark hides a free one on the same line.
        return;
    }
}

// The characters [nFirst, nEnd) of a line that reach into the text area
// between its left edge and nRight; nFirstColumn is where nFirst starts.
// Whatever lies beyond them is never seen, however long the line is.
void CTextView::VisibleChars(int nLine, int nRight, int& nFirst, int& nFirstColumn, int& nEnd)
{
    const char* pChars = LineChars(nLine);
    const int nLen = LineLength(nLine);
    // Goes in as the first column shown and comes back as the start of the character covering it,
    // which may lie further left: with tabs of 4, a line beginning with a tab and scrolled to
    // column 2 gives column 0.
    nFirstColumn = m_nFirstColumn;
    nFirst = CharCoveringColumn(nLine, nFirstColumn);
    // The extra column covers a cell cut off by the right edge.
    const int nLastColumn = m_nFirstColumn + (nRight - TextLeft()) / CellWidth() + 1;
    int nColumn = nFirstColumn;
    const int nLast = CLineLayout::CharCoveringColumnFrom(pChars, nLen, nFirst, nColumn, nLastColumn, TabWidth());
    // nEnd is exclusive and takes in the whole UTF-8 sequence of the last character, so that none
    // is drawn in part.
    nEnd = nLast < nLen ? nLast + CUtf8::CharLength(pChars + nLast, pChars + nLen) : nLen;
}

void CTextView::PaintLineText(CDC& dc, const CRect& rc, int nLine)
{
    if (nLine < 0) {
        dc.FillSolidRect(rc, ColourOf(CI_PAST_END));
        return;
    }
    const bool bShowSel = m_bHasFocus || m_bShowSelAlways;
    const int nLen = LineLength(nLine);
    CRect r = rc;
    // An empty line has no characters to highlight, so one cell at its start shows that the
    // selection covers it.
    if (nLen == 0) {
        if (bShowSel && PosInSelection(CPoint(0, nLine))) {
            dc.FillSolidRect(CRect(r.left, r.top, r.left + CellWidth(), r.bottom), ColourOf(CI_SEL_BACK));
            r.left += CellWidth();
        }
        dc.FillSolidRect(r, ColourOf(CI_PAST_END));
        return;
    }
    const char* pChars = LineChars(nLine);
    int nFirstVisible, nColumn, nEnd;
    VisibleChars(nLine, rc.right, nFirstVisible, nColumn, nEnd);
    m_metrics.ScanVisibleRuns(nLine, nFirstVisible, nEnd, m_runs);

    // Pieces left of the first visible column are skipped: the origin of
    // each drawn piece comes from the column where it starts.
    CPoint ptOrigin(rc.left + (nColumn - m_nFirstColumn) * CellWidth(), rc.top);
    dc.SetBkColor(ColourOf(CI_TEXT_BACK));
    const int nRuns = m_runs.Count();
    // k = -1 is the text before the first run, in the plain colour. Runs at 4 and 9 on a line of
    // 12 characters give the pieces 0 to 4, 4 to 9 and 9 to 12, each then cut to the visible
    // characters.
    for (int k = -1; k < nRuns; ++k) {
        const int nStart = std::max(k < 0 ? 0 : m_runs[k].nCharPos, nFirstVisible);
        const int nStop = std::min(k + 1 < nRuns ? m_runs[k + 1].nCharPos : nLen, nEnd);
        // This also passes over a run that begins where the next one does, so the later of the two
        // decides the colour.
        if (nStop <= nStart)
            continue;
        const int nIndex = k < 0 ? CI_TEXT : m_runs[k].nColourIndex;
        dc.SetTextColor(ColourOf(nIndex));
        dc.SelectObject(FontVariant(IsItalicIndex(nIndex), IsBoldIndex(nIndex)));
        PaintSegment(dc, ptOrigin, rc, pChars, nStart, nStop - nStart, nLine);
    }
    if (nEnd < nLen)
        return; // the text runs past the right edge

    // Each painted piece has moved ptOrigin on, so it now stands at the end of the text. The
    // maximum keeps the fill out of the margin when the text ends left of the area.
    r.left = std::max(r.left, ptOrigin.x);
    if (r.IsRectEmpty())
        return;
    // The selected line end is shown as one cell after the text.
    if (bShowSel && PosInSelection(CPoint(nLen, nLine))) {
        dc.FillSolidRect(CRect(r.left, r.top, r.left + CellWidth(), r.bottom), ColourOf(CI_SEL_BACK));
        r.left += CellWidth();
    }
    dc.FillSolidRect(r, ColourOf(CI_PAST_END));
}

void CTextView::PaintSegment(CDC& dc, CPoint& ptOrigin, const CRect& rcClip, const char* pChars, int nStart,
                             int nCount, int nLine)
{
    if (nCount < 1)
        return;
    if (!m_bHasFocus && !m_bShowSelAlways) {
        PaintPlainSegment(dc, ptOrigin, rcClip, pChars, nStart, nCount);
        return;
    }
    // Turns an end of the selection into an offset within this piece. For 5 characters from 10 and
    // a selection from character 12 of this line into the next, a is 2 and b is 5: two plain,
    // three selected, none after.
    const auto split = [&](CPoint pt) {
        if (pt.y > nLine)
            return nCount;
        if (pt.y < nLine)
            return 0;
        return std::clamp(pt.x - nStart, 0, nCount);
    };
    const int a = split(m_ptSelLow);
    const int b = split(m_ptSelHigh);
    PaintPlainSegment(dc, ptOrigin, rcClip, pChars, nStart, a);
    if (a < b) {
        const COLORREF crOldBack = dc.SetBkColor(ColourOf(CI_SEL_BACK));
        const COLORREF crOldText = dc.SetTextColor(ColourOf(CI_SEL_TEXT));
        PaintPlainSegment(dc, ptOrigin, rcClip, pChars, nStart + a, b - a);
        // PaintLineText sets the background colour once for the whole line, so it must be put back
        // for the pieces that follow.
        dc.SetBkColor(crOldBack);
        dc.SetTextColor(crOldText);
    }
    PaintPlainSegment(dc, ptOrigin, rcClip, pChars, nStart + b, nCount - b);
}

void CTextView::PaintPlainSegment(CDC& dc, CPoint& ptOrigin, const CRect& rcClip, const char* pChars, int nStart,
                                  int nCount)
{
    // PaintSegment passes empty pieces here when the selection starts or ends at the edge of a
    // piece.
    if (nCount <= 0)
        return;
    // The origin tells the piece's column, so tab stops need no walk from
    // the start of the line.
    const int nColumn = (ptOrigin.x - (rcClip.left - m_nFirstColumn * CellWidth())) / CellWidth();
    CLineLayout::ExpandTabsFrom(pChars, nStart, nCount, nColumn, TabWidth(), m_strExpanded);
    if (rcClip.right - ptOrigin.x > 0)
        dc.ExtTextOut(ptOrigin.x, ptOrigin.y, rcClip, m_strExpanded.data(), int(m_strExpanded.size()));
    // The origin moves on even if nothing was drawn, as the next piece takes its column from it.
    ptOrigin.x += CLineLayout::LineColumns(m_strExpanded.data(), int(m_strExpanded.size()), TabWidth())
        * CellWidth();
}

void CTextView::ExpandTabs(const char* pChars, int nStart, int nCount, std::string& strOut) const
{
    CLineLayout::ExpandTabs(pChars, nStart + nCount, nStart, nCount, TabWidth(), strOut);
}

void CTextView::RepaintRows(int nFirstLine, int nLastLine)
{
    if (!m_pWnd)
        return;
    const CRect rcClient = ClientRect();
    int nTop, nBottom;
    // A last line of -1 means down to the bottom of the window; otherwise the two lines may come
    // in either order.
    if (nLastLine == -1) {
        nTop = (nFirstLine - m_nFirstRow) * RowHeight();
        nBottom = rcClient.bottom;
    } else {
        nTop = (std::min(nFirstLine, nLastLine) - m_nFirstRow) * RowHeight();
        nBottom = (std::max(nFirstLine, nLastLine) - m_nFirstRow + 1) * RowHeight();
    }
    m_pWnd->InvalidateRect(CRect(0, std::max(nTop, 0), rcClient.right, std::min(nBottom, rcClient.bottom)));
}

// A caret whose row is above or below the window is hidden, not left where
// the pixels of its line were.
void CTextView::RefreshCaret()
{
    if (!m_pWnd)
        return;
    CCaret& caret = m_pWnd->Caret();
    const int nRowTop = (m_ptCaret.y - m_nFirstRow) * RowHeight();
    // Only the top of the row is tested, so a caret in the partial row at the bottom still shows.
    const bool bRowInView = nRowTop >= 0 && nRowTop < ClientRect().Height();
    if (m_bHasFocus && !m_bCaretOff && bRowInView && ColumnOfChar(m_ptCaret.y, m_ptCaret.x) >= m_nFirstColumn) {
        caret.Create(2, RowHeight());
        caret.SetPos(PosToPoint(m_ptCaret));
        caret.Show();
    } else {
        caret.Hide();
    }
    // Recorded for a hidden caret too, so that later edits elsewhere do not go through this again.
    m_caretPlaced = CaretPlace();
    m_pAccess->OnCaretPlaced();
    OnCaretPlaced();
}

// The screen caret depends on these and on the text of its own line.
bool CTextView::IsCaretPlaced() const
{
    return m_caretPlaced && *m_caretPlaced == CaretPlace();
}

CARETPLACE CTextView::CaretPlace() const
{
    return {m_ptCaret, m_nFirstRow, m_nFirstColumn, m_nRowHeight, m_nCellWidth, TabWidth(), m_bHasFocus, m_bCaretOff};
}

// Scrolling.

void CTextView::ScrollRowsTo(int nLine, bool bTrack)
{
    if (nLine == m_nFirstRow)
        return;
    const int nOld = m_nFirstRow;
    // Set before UpdateWindow, so that rows painted there already use the new first row.
    m_nFirstRow = nLine;
    if (m_pWnd) {
        // Going from row 10 to 13 with rows of 16 pixels moves the picture by -48, which is
        // upwards.
        m_pWnd->ScrollWindow(0, RowHeight() * (nOld - nLine));
        m_pWnd->UpdateWindow();
        if (bTrack)
            m_pWnd->SetScrollPos(SB_VERT, m_nFirstRow);
        // Scrolling the pixels does not carry the caret along.
        RefreshCaret();
    }
}

void CTextView::ScrollColumnsTo(int nColumn, bool bTrack)
{
    if (nColumn == m_nFirstColumn)
        return;
    const int nOld = m_nFirstColumn;
    m_nFirstColumn = nColumn;
    if (m_pWnd) {
        const CRect rcClient = ClientRect();
        // The margin and the line numbers stay in place; only the text area slides.
        const CRect rcText(TextLeft(), 0, rcClient.right, rcClient.bottom);
        m_pWnd->ScrollWindow(CellWidth() * (nOld - nColumn), 0, &rcText);
        m_pWnd->UpdateWindow();
        // Unlike ScrollRowsTo, this leaves the caret alone, so OnHScroll and FollowSiblingPane
        // refresh it afterwards.
        if (bTrack)
            m_pWnd->SetScrollPos(SB_HORZ, m_nFirstColumn);
    }
}

void CTextView::SyncVScrollBar()
{
    if (!m_pWnd)
        return;
    // When all lines fit, a view still scrolled down would hide lines for no gain, so it returns
    // to the top.
    if (RowsInView() >= LineCount() && m_nFirstRow > 0) {
        m_nFirstRow = 0;
        m_pWnd->Invalidate();
        RefreshCaret();
    }
    // The range ends at the last line rather than the last full page, so that line can be scrolled
    // up to the top row.
    m_pWnd->SetScrollInfo(SB_VERT, 0, LineCount() - 1, RowsInView(), m_nFirstRow);
}

void CTextView::SyncHScrollBar()
{
    // Cleared before WidestLine is called, which may set it again and post the message for the
    // next batch; clearing it afterwards would lose that mark.
    m_bHScrollStale = false;
    if (!m_pWnd)
        return;
    // While lines are unmeasured, the width is only a lower bound, so the first column is not yet
    // sent back to 0.
    if (ColumnsInView() >= WidestLine() && m_nFirstColumn > 0 && !m_metrics.HasUnmeasuredLines()) {
        m_nFirstColumn = 0;
        m_pWnd->Invalidate();
        RefreshCaret();
    }
    m_pWnd->SetScrollInfo(SB_HORZ, 0, WidestLine() - 1, ColumnsInView(), m_nFirstColumn);
}

void CTextView::OnVScroll(int nCode, int nPos)
{
    int nLine;
    switch (nCode) {
    case SB_LINEUP: nLine = m_nFirstRow - 1; break;
    case SB_LINEDOWN: nLine = m_nFirstRow + 1; break;
    // A page step keeps one row in common: with pages of 30, row 100 goes to 71 or 129.
    case SB_PAGEUP: nLine = m_nFirstRow - m_pWnd->GetScrollPage(SB_VERT) + 1; break;
    case SB_PAGEDOWN: nLine = m_nFirstRow + m_pWnd->GetScrollPage(SB_VERT) - 1; break;
    case SB_TOP: nLine = 0; break;
    // One row past the last full page: 100 lines and 30 rows give row 71, which leaves a blank row
    // under the text.
    case SB_BOTTOM: nLine = LineCount() - RowsInView() + 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: nLine = nPos; break;
    default: return;
    }
    nLine = std::min(std::max(nLine, 0), LineCount() - 1);
    ScrollRowsTo(nLine, true);
    SyncSiblingPanes(true);
}

void CTextView::OnHScroll(int nCode, int nPos)
{
    int nColumn;
    switch (nCode) {
    case SB_LINEUP: nColumn = m_nFirstColumn - 1; break;
    case SB_LINEDOWN: nColumn = m_nFirstColumn + 1; break;
    case SB_PAGEUP: nColumn = m_nFirstColumn - m_pWnd->GetScrollPage(SB_HORZ) + 1; break;
    case SB_PAGEDOWN: nColumn = m_nFirstColumn + m_pWnd->GetScrollPage(SB_HORZ) - 1; break;
    case SB_TOP: nColumn = 0; break;
    case SB_BOTTOM: nColumn = WidestLine() - ColumnsInView() + 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: nColumn = nPos; break;
    default: return;
    }
    if (nColumn >= WidestLine())
        nColumn = WidestLine() - 1;
    // Comes after the upper limit, because a widest line of 0 would have made the column -1.
    nColumn = std::max(nColumn, 0);
    ScrollColumnsTo(nColumn, true);
    RefreshCaret();
    // The base version does nothing for columns, but the call is virtual and an override may use
    // it.
    SyncSiblingPanes(false);
}

void CTextView::SyncSiblingPanes(bool bVertical)
{
    auto* pSplitter = m_pWnd ? qobject_cast<CSplitterWnd*>(m_pWnd->parentWidget()) : nullptr;
    // The splitter is one row of panes: every other pane shares this view's
    // row, none its column.
    if (!pSplitter || !bVertical)
        return;
    for (int nCol = 0; nCol < pSplitter->GetColumnCount(); ++nCol)
        if (auto* pView = dynamic_cast<CTextView*>(pSplitter->GetPane(nCol)); pView && pView != this)
            pView->FollowSiblingPane(this, bVertical);
}

void CTextView::FollowSiblingPane(CTextView* pSource, bool bVertical)
{
    if (pSource == this)
        return;
    if (bVertical) {
        if (pSource->m_nFirstRow != m_nFirstRow) {
            const int nOld = m_nFirstRow;
            // The row is set directly, without telling the siblings in turn, so two panes do not
            // keep scrolling each other.
            m_nFirstRow = pSource->m_nFirstRow;
            if (m_pWnd) {
                m_pWnd->ScrollWindow(0, RowHeight() * (nOld - m_nFirstRow));
                m_pWnd->UpdateWindow();
            }
        }
    } else if (pSource->m_nFirstColumn != m_nFirstColumn) {
        ScrollColumnsTo(pSource->m_nFirstColumn, false);
    }
    RefreshCaret();
}

// On first update a view in a splitter takes the first row of the text view
// in the first column of its row (the row's leftmost pane).
void CTextView::TakeSiblingPositions()
{
    auto* pSplitter = m_pWnd ? qobject_cast<CSplitterWnd*>(m_pWnd->parentWidget()) : nullptr;
    if (!pSplitter || pSplitter->GetColumnCount() == 0)
        return;
    if (auto* pView = dynamic_cast<CTextView*>(pSplitter->GetPane(0)); pView && pView != this)
        FollowSiblingPane(pView, true);
}

// Window events.

void CTextView::OnSize(int, int)
{
    m_nRowsInView = m_nColumnsInView = -1;
    // The window's height decides whether the caret shows but is not part of CaretPlace, so the
    // record is dropped and the next edit places the caret again.
    m_caretPlaced.reset();
    SyncVScrollBar();
    SyncHScrollBar();
}

void CTextView::OnSysColorChange()
{
    // ColourOf asks for the system colours at each paint, so a repaint is enough to pick up new
    // ones.
    if (m_pWnd)
        m_pWnd->Invalidate();
}
