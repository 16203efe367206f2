#pragma once

#include "platform/COleDropTarget.h"

class CTextEditView;

// The edit view's drop target: text dragged over the view shows where it
// would go and drops in there; Ctrl copies, otherwise the drag is a move.
class CTextDropTarget : public COleDropTarget {
public:
    explicit CTextDropTarget(CTextEditView* pOwnerView) : m_pOwnerView(pOwnerView) {}

    DROPEFFECT OnDragEnter(CWndView* pWnd, COleDataObject* pData, unsigned dwKeyState, CPoint pt) override;
    DROPEFFECT OnDragOver(CWndView* pWnd, COleDataObject* pData, unsigned dwKeyState, CPoint pt) override;
    bool OnDrop(CWndView* pWnd, COleDataObject* pData, DROPEFFECT dropEffect, CPoint pt) override;
    void OnDragLeave(CWndView* pWnd) override;
    DROPEFFECT OnDragScroll(CWndView* pWnd, unsigned dwKeyState, CPoint pt) override;

private:
    CTextEditView* m_pOwnerView;
};
