#include "framework/CInputHold.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <utility>
#include <vector>

// Takes the user's input away from the program's windows while input is
// held, keeping keys and clicks to hand them over afterwards, and refuses
// what the window system asks of them: closing one, or dragging something
// onto it.
class CHeldEventFilter : public QObject {
public:
    bool eventFilter(QObject* pReceiver, QEvent* pEvent) override;
    // Hands the kept keys and clicks to their windows, in order.
    void Release();

private:
    struct HELDEVENT {
        QPointer<QObject> pReceiver;
        std::unique_ptr<QEvent> pEvent;
    };

    static bool IsEscape(const QEvent* pEvent)
    {
        return static_cast<const QKeyEvent*>(pEvent)->key() == Qt::Key_Escape;
    }
    static bool IsLetThrough(const CInputHold& hold, QObject* pReceiver, const QEvent* pEvent);
    bool Keep(QObject* pReceiver, const QEvent* pEvent);

    std::vector<HELDEVENT> m_arrHeld;
};

namespace {

std::unique_ptr<CHeldEventFilter> s_pFilter;

} // namespace

bool CHeldEventFilter::eventFilter(QObject* pReceiver, QEvent* pEvent)
{
    const CInputHold& hold = *CInputHold::s_pInnermost;
    const bool bCancellable = static_cast<bool>(hold.m_fnCancel);
    switch (pEvent->type()) {
    case QEvent::Close:
        if (!pEvent->spontaneous())
            return false;
        [[fallthrough]];
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        pEvent->ignore();
        return true;
    case QEvent::ShortcutOverride:
        // Asking leaves nothing done; only Esc must not become a shortcut.
        if (!bCancellable || !IsEscape(pEvent))
            return false;
        pEvent->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (bCancellable && IsEscape(pEvent)) {
            if (pEvent->type() == QEvent::KeyPress)
                hold.m_fnCancel();
            return true;
        }
        return IsLetThrough(hold, pReceiver, pEvent) ? false : Keep(pReceiver, pEvent);
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return IsLetThrough(hold, pReceiver, pEvent) ? false : Keep(pReceiver, pEvent);
    case QEvent::MouseMove:
    case QEvent::TabletMove:
        // Moves mean nothing without the clicks they would follow.
        return !IsLetThrough(hold, pReceiver, pEvent);
    default:
        return false;
    }
}

// Window-system input reaches a window before its widgets: a click there is
// let through when it falls on the widget.
bool CHeldEventFilter::IsLetThrough(const CInputHold& hold, QObject* pReceiver, const QEvent* pEvent)
{
    const QWidget* pLetThrough = hold.m_pLetThrough;
    if (!pLetThrough)
        return false;
    const QWidget* pWidget = nullptr;
    if (pReceiver->isWidgetType()) {
        pWidget = static_cast<const QWidget*>(pReceiver);
    } else if (pReceiver->isWindowType()) {
        if (pLetThrough->isWindow() && pLetThrough->windowHandle() == pReceiver)
            return true;
        if (pEvent->isPointerEvent())
            pWidget = QApplication::widgetAt(static_cast<const QPointerEvent*>(pEvent)->points().value(0).globalPosition().toPoint());
    }
    return pWidget && (pWidget == pLetThrough || pLetThrough->isAncestorOf(pWidget));
}

bool CHeldEventFilter::Keep(QObject* pReceiver, const QEvent* pEvent)
{
    m_arrHeld.push_back({pReceiver, std::unique_ptr<QEvent>(pEvent->clone())});
    return true;
}

void CHeldEventFilter::Release()
{
    for (HELDEVENT& held : m_arrHeld) {
        if (held.pReceiver)
            QCoreApplication::postEvent(held.pReceiver, held.pEvent.release());
    }
    m_arrHeld.clear();
}

CInputHold* CInputHold::s_pInnermost = nullptr;

CInputHold::CInputHold(std::function<void()> fnCancel) : m_fnCancel(std::move(fnCancel)), m_pOuter(s_pInnermost)
{
    s_pInnermost = this;
    if (!m_pOuter && QCoreApplication::instance()) {
        s_pFilter = std::make_unique<CHeldEventFilter>();
        QCoreApplication::instance()->installEventFilter(s_pFilter.get());
    }
}

CInputHold::~CInputHold()
{
    s_pInnermost = m_pOuter;
    if (m_pOuter || !s_pFilter)
        return;
    // A deleted filter is removed from the application.
    const std::unique_ptr<CHeldEventFilter> pFilter = std::move(s_pFilter);
    pFilter->Release();
}

void CInputHold::LetThrough(QWidget* pWidget)
{
    m_pLetThrough = pWidget;
}
