// Qt's drag events over a window as a drop target's handlers, with scrolling
// while a drag rests.

#include "platform/COleDropTarget.h"

#include "platform/CWndView.h"

#include <QBasicTimer>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimerEvent>

namespace {

// Feeds the drag events of a window's text area to the handlers of a drop target. Register creates
// a CDragEvents object that filters the area's events; enter and move ask the target for an
// effect, which is answered to Qt and remembered, and a drop is carried out with that remembered
// effect. An accepted enter also starts a timer that calls OnDragScroll every 50 ms at the last
// known point, so scrolling goes on while the pointer rests. Leaving, dropping or Revoke ends the
// timer.
constexpr int DRAG_SCROLL_MS = 50;

CPoint ClientPoint(const QDropEvent* pEvent)
{
    const QPoint pt = pEvent->position().toPoint();
    return CPoint(pt.x(), pt.y());
}

unsigned KeyState(const QDropEvent* pEvent)
{
    return CWndView::KeyState(pEvent->modifiers(), pEvent->buttons());
}

// An effect the source does not allow becomes the one it proposes.
void Answer(QDropEvent* pEvent, DROPEFFECT effect)
{
    // DROPEFFECT_COPY and DROPEFFECT_MOVE have the values of Qt::CopyAction and Qt::MoveAction, 1
    // and 2, so a cast is enough.
    const auto action = static_cast<Qt::DropAction>(effect);
    if (effect == DROPEFFECT_NONE) {
        pEvent->ignore();
        return;
    }
    pEvent->setDropAction(pEvent->possibleActions() & action ? action : pEvent->proposedAction());
    pEvent->accept();
}

} // namespace

// Turns the drag events of the window's text area into the target's calls.
class COleDropTarget::CDragEvents : public QObject {
public:
    CDragEvents(COleDropTarget& target, CWndView* pWnd) : m_target(target), m_pWnd(pWnd), m_pArea(pWnd->viewport())
    {
        m_pArea->installEventFilter(this);
        m_pArea->setAcceptDrops(true);
    }
    // The area may be destroyed before the target is; the QPointer is then null. The event filter
    // needs no removal here, as QObject's destructor takes care of it.
    ~CDragEvents() override
    {
        if (m_pArea)
            m_pArea->setAcceptDrops(false);
    }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    COleDropTarget& m_target;
    CWndView* m_pWnd;
    QPointer<QWidget> m_pArea;
    QBasicTimer m_scrollTimer;
    CPoint m_ptLast;
    // The target's answer to the latest enter or move, handed to OnDrop as the effect to carry
    // out.
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};

bool COleDropTarget::CDragEvents::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject != m_pArea)
        return false;
    switch (pEvent->type()) {
    case QEvent::DragEnter: {
        auto* pDrag = static_cast<QDragEnterEvent*>(pEvent);
        COleDataObject data(pDrag->mimeData());
        m_ptLast = ClientPoint(pDrag);
        m_lastEffect = m_target.OnDragEnter(m_pWnd, &data, KeyState(pDrag), m_ptLast);
        Answer(pDrag, m_lastEffect);
        // A refused drag gets no more events here, not even its leaving.
        if (pDrag->isAccepted())
            m_scrollTimer.start(DRAG_SCROLL_MS, this);
        return true;
    }
    case QEvent::DragMove: {
        auto* pDrag = static_cast<QDragMoveEvent*>(pEvent);
        COleDataObject data(pDrag->mimeData());
        m_ptLast = ClientPoint(pDrag);
        // Scrolling goes first, so that OnDragOver judges the point against the view as it stands
        // after the scroll.
        m_target.OnDragScroll(m_pWnd, KeyState(pDrag), m_ptLast);
        m_lastEffect = m_target.OnDragOver(m_pWnd, &data, KeyState(pDrag), m_ptLast);
        Answer(pDrag, m_lastEffect);
        return true;
    }
    case QEvent::DragLeave:
        m_scrollTimer.stop();
        m_target.OnDragLeave(m_pWnd);
        return true;
    case QEvent::Drop: {
        auto* pDrop = static_cast<QDropEvent*>(pEvent);
        // A drop ends the drag without a leave event, so the timer has to stop here too.
        m_scrollTimer.stop();
        COleDataObject data(pDrop->mimeData());
        // The drop does what the last answer to the drag said.
        if (m_target.OnDrop(m_pWnd, &data, m_lastEffect, ClientPoint(pDrop)))
            Answer(pDrop, m_lastEffect);
        else
            pDrop->ignore();
        return true;
    }
    default:
        return false;
    }
}

void COleDropTarget::CDragEvents::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() != m_scrollTimer.timerId())
        return;
    // A timer event carries no keys or buttons, so they are asked of the application; the point is
    // the one the last enter or move left.
    const unsigned dwKeyState = CWndView::KeyState(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons());
    m_target.OnDragScroll(m_pWnd, dwKeyState, m_ptLast);
}

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget() = default;

bool COleDropTarget::Register(CWndView* pWnd)
{
    // A target serves one window at a time: a second Register fails until Revoke.
    if (!pWnd || m_pEvents)
        return false;
    m_pEvents = std::make_unique<CDragEvents>(*this, pWnd);
    return true;
}

void COleDropTarget::Revoke()
{
    // Deleting the events object stops its timer, removes the filter and turns off drops on the
    // area; Register may then be called again.
    m_pEvents.reset();
}

DROPEFFECT COleDropTarget::OnDragEnter(CWndView*, COleDataObject*, unsigned, CPoint)
{
    // Refuses the drag, so a target that wants drops must override this.
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWndView*, COleDataObject*, unsigned, CPoint)
{
    return DROPEFFECT_NONE;
}

bool COleDropTarget::OnDrop(CWndView*, COleDataObject*, DROPEFFECT, CPoint)
{
    return false;
}

void COleDropTarget::OnDragLeave(CWndView*) {}

DROPEFFECT COleDropTarget::OnDragScroll(CWndView*, unsigned, CPoint)
{
    return DROPEFFECT_NONE;
}
