// The edit view's drop target: where dragged text would go, and the drop
// itself.

#include "textview/CTextDropTarget.h"

#include "platform/CWndView.h"
#include "textview/CTextEditView.h"

namespace {

DROPEFFECT EffectOfKeys(unsigned dwKeyState)
{
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

} // namespace

// Whether the text may change is first asked at the next movement.
DROPEFFECT CTextDropTarget::OnDragEnter(CWndView*, COleDataObject* pData, unsigned dwKeyState, CPoint pt)
{
    if (!pData->HasText()) {
        m_pOwnerView->HideDropCaret();
        return DROPEFFECT_NONE;
    }
    m_pOwnerView->ShowDropCaret(pt);
    return EffectOfKeys(dwKeyState);
}

DROPEFFECT CTextDropTarget::OnDragOver(CWndView*, COleDataObject* pData, unsigned dwKeyState, CPoint pt)
{
    // Asked again at each movement, so the answer follows a change of the read-only state during
    // the drag.
    if (!m_pOwnerView->CanEdit() || !pData->HasText()) {
        m_pOwnerView->HideDropCaret();
        return DROPEFFECT_NONE;
    }
    m_pOwnerView->ShowDropCaret(pt);
    return EffectOfKeys(dwKeyState);
}

bool CTextDropTarget::OnDrop(CWndView*, COleDataObject* pData, DROPEFFECT, CPoint pt)
{
    // Hidden before the checks, so that a refused drop leaves no drop caret behind either.
    m_pOwnerView->HideDropCaret();
    if (!m_pOwnerView->CanEdit() || !pData->HasText())
        return false;
    return m_pOwnerView->DropText(pData, pt);
}

void CTextDropTarget::OnDragLeave(CWndView*)
{
    m_pOwnerView->HideDropCaret();
}

DROPEFFECT CTextDropTarget::OnDragScroll(CWndView*, unsigned dwKeyState, CPoint pt)
{
    m_pOwnerView->DragAutoScroll(pt);
    return EffectOfKeys(dwKeyState);
}
