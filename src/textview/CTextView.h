#pragma once

#include "platform/CDC.h"
#include "platform/CFont.h"
#include "platform/CView.h"
#include "platform/CWndView.h"
#include "platform/Geometry.h"
#include "textbuffer/ITextBufferView.h"
#include "textview/CColourRuns.h"
#include "textview/CLineStateCache.h"
#include "textview/CLineWidthCache.h"
#include "textview/ColourRun.h"

#include <cstdint>
#include <memory>
#include <string>

class CImageList;
class CTextBuffer;

// The read-only view of a text buffer: lines in a fixed-pitch font beside a
// 20-pixel margin, tabs expanded, coloured by a line scanner, with a caret,
// a selection and two scroll bars. Derived views add editing and colouring.
class CTextView : public CView, public ITextBufferView, public CWndEvents {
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
    virtual int LineCount() const;
    virtual int LineLength(int nLine) const;
    virtual int LineColumns(int nLine);
    virtual const char* LineChars(int nLine) const;
    virtual uint32_t LineFlags(int nLine) const;
    virtual COLORREF ColourOf(int nColourIndex) const;
    virtual bool IsItalicIndex(int nColourIndex) const;
    virtual bool IsBoldIndex(int nColourIndex) const;
    virtual void PaintLineText(CDC& dc, const CRect& rc, int nLine);
    virtual void PaintLineMargin(CDC& dc, const CRect& rc, int nLine);
    // Colours one line starting in state; without pRuns only the end state.
    virtual ScanState ScanLine(ScanState state, int nLine, CColourRuns* pRuns);
    virtual CTextBuffer* FindBuffer();
    void OnBufferChanged(ITextBufferView* pSource, const CEditHint* pHint, uint32_t dwHints, int nLine) override;
    void OnEditAction(int nAction, const char* pszText) override;

    // Geometry.
    int RowHeight();
    int CellWidth();
    void MeasureCell();
    int TabWidth() const { return m_nTabWidth; }
    int RowsInView();
    int ColumnsInView();
    int WidestLine();
    int ColumnOfChar(int nLine, int nChar) const;
    int CharAtColumn(int nLine, int nColumn) const;
    CPoint PointToPos(CPoint pt);
    CPoint PosToPoint(CPoint pos);
    void NudgeHalfCell(CPoint& pt);
    const CFont* FontVariant(bool bItalic, bool bBold);
    void ApplyViewFont(const LOGFONT& lf);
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

    // Caret and selection.
    void SortSelection();
    bool HasSelection() const { return m_ptSelFrom != m_ptSelTo; }
    bool PosInSelection(CPoint pos) const;
    void ChangeSelection(CPoint ptFrom, CPoint ptTo);
    CPoint CaretPos() const { return m_ptCaret; }
    int FirstRow() const { return m_nFirstRow; }
    int FirstColumn() const { return m_nFirstColumn; }

    // Scrolling.
    void ScrollRowsTo(int nLine, bool bTrack);
    void ScrollColumnsTo(int nColumn, bool bTrack);
    void SyncVScrollBar();
    void SyncHScrollBar();

protected:
    virtual void PreCreateWindow(CREATESTRUCT& cs);

    void OnDraw(CDC& dc, const CRect& rcUpdate) override;
    void OnSize(int cx, int cy) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnVScroll(int nCode, int nPos) override;
    void OnHScroll(int nCode, int nPos) override;
    void OnSysColorChange() override;

    CTextBuffer* m_pBuffer = nullptr;
    int m_nFirstRow = 0;
    int m_nFirstColumn = 0;
    int m_nRowHeight = -1;
    int m_nCellWidth = -1;
    int m_nTabWidth = 4;
    int m_nRowsInView = -1;
    int m_nColumnsInView = -1;
    int m_nWidestLine = -1;
    CLineWidthCache m_LineWidths;
    LOGFONT m_lfView;
    std::unique_ptr<CFont> m_apFontVariants[4];
    CLineStateCache m_LineStates;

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

    bool m_bMouseSelecting = false;
    bool m_bDragActive = false;
    CPoint m_ptDragFrom;
    CPoint m_ptDragTo;

    std::unique_ptr<CImageList> m_pMarkImages;
    bool m_bHScrollFrozen = false;

private:
    bool HasBufferLine(int nLine) const;
    CRect ClientRect() const;
    void CreateWindowOnce();
    void TakeSiblingPositions();
    void ForgetCaches(uint32_t dwHints, int nLine);
    void AdjustPositions(const CEditHint& hint);
    void VisibleChars(const char* pChars, int nLen, int nRight, int& nFirst, int& nFirstColumn, int& nEnd);

    std::unique_ptr<CWndView> m_pWnd;
    CColourRuns m_runs; // reused by every painted line
    std::string m_strExpanded;
};
