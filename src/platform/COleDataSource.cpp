// Starting a drag of text from a window.

#include "platform/COleDataSource.h"

#include "platform/CWndView.h"
#include "platform/ShownText.h"

#include <QDrag>
#include <QMimeData>

namespace {

DRAGLOOPFN& DragLoopHook()
{
    static DRAGLOOPFN s_fnLoop;
    return s_fnLoop;
}

} // namespace

DROPEFFECT COleDataSource::DoDragDrop(CWndView* pWnd, DROPEFFECT dwEffects)
{
    if (DragLoopHook())
        return DragLoopHook()(*this, pWnd, dwEffects);
    Qt::DropActions actions;
    if (dwEffects & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (dwEffects & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    auto* pMime = new QMimeData;
    pMime->setText(ShownText(m_strText.data(), qsizetype(m_strText.size())));
    // The desktop deletes the drag once the target has taken the data, which
    // may be after the loop has returned.
    auto* pDrag = new QDrag(pWnd->viewport());
    pDrag->setMimeData(pMime);
    const Qt::DropAction action = pDrag->exec(actions, (dwEffects & DROPEFFECT_MOVE) ? Qt::MoveAction : Qt::CopyAction);
    // The cast works because the copy and move effects, 1 and 2, equal Qt's values; another action
    // counts as no drop.
    return action == Qt::CopyAction || action == Qt::MoveAction ? static_cast<DROPEFFECT>(action) : DROPEFFECT_NONE;
}

CDragLoopHookScope::CDragLoopHookScope(DRAGLOOPFN fnLoop) : m_fnPrevious(std::move(DragLoopHook()))
{
    DragLoopHook() = std::move(fnLoop);
}

CDragLoopHookScope::~CDragLoopHookScope()
{
    DragLoopHook() = std::move(m_fnPrevious);
}
