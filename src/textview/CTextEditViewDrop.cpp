// Text dropped on the edit view, the caret that shows where it would go,
// scrolling at the edges during a drag, and the end of a drag that moved
// text out of the view.

#include "textview/CTextEditView.h"

#include "framework/CInputHold.h"
#include "platform/CWndView.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "textview/CTextDropTarget.h"

namespace {

// Pixels along each edge where a drag scrolls the view.
constexpr int DRAG_SCROLL_ZONE = 5;

} // namespace

CTextEditView::CTextEditView() = default;

CTextEditView::~CTextEditView()
{
    if (m_pTextDropTarget)
        m_pTextDropTarget->Revoke();
}

// Without registering, the view works but accepts no drops.
void CTextEditView::OnCreate()
{
    CTextView::OnCreate();
    m_pTextDropTarget = std::make_unique<CTextDropTarget>(this);
    if (!m_pTextDropTarget->Register(GetWnd()))
        m_pTextDropTarget.reset();
}

// The drop caret is grey and stands where the text would go; the normal
// caret is off meanwhile.
void CTextEditView::ShowDropCaret(CPoint pt)
{
    CCaret& caret = GetWnd()->Caret();
    if (!m_bDropCaretShown) {
        CaretOff();
        m_ptCaretBeforeDrop = CaretPos();
        m_bDropCaretShown = true;
        caret.CreateGrey(2, RowHeight());
    }
    m_ptDropAt = PointToPos(pt);
    if (ColumnOfChar(m_ptDropAt.y, m_ptDropAt.x) < FirstColumn()) {
        caret.Hide();
        return;
    }
    caret.SetPos(PosToPoint(m_ptDropAt));
    caret.Show();
}

void CTextEditView::HideDropCaret()
{
    if (!m_bDropCaretShown)
        return;
    PlaceCaret(m_ptCaretBeforeDrop);
    CaretOn();
    m_bDropCaretShown = false;
}

// A drop on the selection that is being dragged from here drops nothing: the
// drag ends without effect and the caret goes where the drop was.
bool CTextEditView::DropText(COleDataObject* pData, CPoint pt)
{
    std::string strData;
    if (!pData->GetText(strData))
        return false;
    const CPoint d = PointToPos(pt);
    if (m_bDragActive && PosInSelection(d)) {
        CollapseTo(d);
        return false;
    }
    std::string strText;
    LinesFromDesktop(strData, strText);
    // An empty text would leave an undo step that changes nothing.
    if (strText.empty())
        return false;
    if (!HoldEdit([this, d, strText] { InsertDropped(d, strText); }))
        InsertDropped(d, std::move(strText));
    return true;
}

void CTextEditView::InsertDropped(CPoint d, std::string strText)
{
    CPoint e;
    m_pBuffer->InsertString(this, d.y, d.x, std::move(strText), e.y, e.x, EA_DRAG_DROP);
    SetSelAnchor(d);
    ChangeSelection(d, e);
    PlaceCaret(e);
    BringIntoView(e);
}

// One row or column a call, the drop caret redrawn after the scroll.
void CTextEditView::DragAutoScroll(CPoint pt)
{
    const CRect rc = GetWnd()->GetClientRect();
    void (CTextView::*pfnScroll)() = nullptr;
    if (pt.y < rc.top + DRAG_SCROLL_ZONE)
        pfnScroll = &CTextView::ScrollRowUp;
    else if (pt.y >= rc.bottom - DRAG_SCROLL_ZONE)
        pfnScroll = &CTextView::ScrollRowDown;
    else if (pt.x < rc.left + TextLeft() + DRAG_SCROLL_ZONE)
        pfnScroll = &CTextView::ScrollColumnLeft;
    else if (pt.x >= rc.right - DRAG_SCROLL_ZONE)
        pfnScroll = &CTextView::ScrollColumnRight;
    if (!pfnScroll)
        return;
    HideDropCaret();
    (this->*pfnScroll)();
    GetWnd()->UpdateWindow();
    ShowDropCaret(pt);
}

// A move would take the text out while edits wait; a copy leaves it.
DROPEFFECT CTextEditView::DragEffects()
{
    return CInputHold::HoldsEdits() ? DROPEFFECT_COPY : DROPEFFECT_COPY | DROPEFFECT_MOVE;
}

// The dragged range has moved with the drop's insertion, if that went into
// this text.
void CTextEditView::OnDragSourceDone(DROPEFFECT effect)
{
    if (m_bDragActive && effect == DROPEFFECT_MOVE)
        m_pBuffer->RemoveRange(this, m_ptDragFrom.y, m_ptDragFrom.x, m_ptDragTo.y, m_ptDragTo.x, EA_DRAG_DROP);
}
