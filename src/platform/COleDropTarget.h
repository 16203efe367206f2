#pragma once

#include "base/Geometry.h"
#include "platform/COleDataObject.h"

#include <memory>

class CWndView;

// What a window does with the drags that pass over it. Register makes the
// window a drop target; the desktop's drag and drop then calls the handlers
// with client points and the key state (MK_CONTROL and the others). While a
// drag stays over the window, OnDragScroll is called again every 50 ms, so
// that holding it at an edge keeps scrolling.
class COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    bool Register(CWndView* pWnd);
    void Revoke();

    virtual DROPEFFECT OnDragEnter(CWndView* pWnd, COleDataObject* pData, unsigned dwKeyState, CPoint pt);
    virtual DROPEFFECT OnDragOver(CWndView* pWnd, COleDataObject* pData, unsigned dwKeyState, CPoint pt);
    // True when the data was taken.
    virtual bool OnDrop(CWndView* pWnd, COleDataObject* pData, DROPEFFECT dropEffect, CPoint pt);
    virtual void OnDragLeave(CWndView* pWnd);
    virtual DROPEFFECT OnDragScroll(CWndView* pWnd, unsigned dwKeyState, CPoint pt);

private:
    class CDragEvents;
    std::unique_ptr<CDragEvents> m_pEvents;
};
