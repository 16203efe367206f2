// Holding back keys, clicks, drops and closing while a long job gives the event
// loop its turns.

#include "framework/CInputHold.h"

#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"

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
    void KeepCall(const QObject* pOwner, std::function<void()> fnCall);
    // Hands the kept keys, clicks and calls to their windows, in order.
    void Release();

private:
    // A kept event, or a call (pEvent null) that needs pReceiver when
    // bOwned.
    struct HELDEVENT {
        QPointer<QObject> pReceiver;
        std::unique_ptr<QEvent> pEvent;
        std::function<void()> fnCall;
        bool bOwned = false;
    };

    static bool IsEscape(const QEvent* pEvent)
    {
        return static_cast<const QKeyEvent*>(pEvent)->key() == Qt::Key_Escape;
    }
    static bool IsLetThrough(const CInputHold& hold, QObject* pReceiver, const QEvent* pEvent);
    static bool FilterForEdits(const CInputHold& hold, QObject* pReceiver, QEvent* pEvent);
    bool Keep(QObject* pReceiver, const QEvent* pEvent);

    std::vector<HELDEVENT> m_arrHeld;
};

namespace {

std::unique_ptr<CHeldEventFilter> s_pFilter;

QWidget* MainWindow()
{
    return CWinApp::Get() ? CWinApp::Get()->GetMainWnd() : nullptr;
}

bool IsMainWindow(const QObject* pReceiver)
{
    const QWidget* pMain = MainWindow();
    return pMain && (pReceiver == pMain || pReceiver == pMain->windowHandle());
}

// Esc belongs to a dialog or a menu that is open.
bool IsEscForTheJob()
{
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

} // namespace

bool CHeldEventFilter::eventFilter(QObject* pReceiver, QEvent* pEvent)
{
    const CInputHold& hold = *CInputHold::s_pInnermost;
    if (hold.m_kind == CInputHold::HoldEdits && !hold.m_bHoldingAll)
        return FilterForEdits(hold, pReceiver, pEvent);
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

// Input goes where it is meant for; the code that would edit asks first.
bool CHeldEventFilter::FilterForEdits(const CInputHold& hold, QObject* pReceiver, QEvent* pEvent)
{
    const bool bEscCancels = hold.m_fnCancel && IsEscForTheJob();
    switch (pEvent->type()) {
    case QEvent::Close:
        if (!pEvent->spontaneous() || !IsMainWindow(pReceiver))
            return false;
        pEvent->ignore();
        CInputHold::AbandonThen(MainWindow(), [] {
            if (QWidget* pMain = MainWindow())
                pMain->close();
        });
        return true;
    case QEvent::ShortcutOverride:
        if (!bEscCancels || !IsEscape(pEvent))
            return false;
        pEvent->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (!bEscCancels || !IsEscape(pEvent))
            return false;
        if (pEvent->type() == QEvent::KeyPress)
            hold.m_fnCancel();
        return true;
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
    HELDEVENT held;
    held.pReceiver = pReceiver;
    held.pEvent.reset(pEvent->clone());
    m_arrHeld.push_back(std::move(held));
    return true;
}

void CHeldEventFilter::KeepCall(const QObject* pOwner, std::function<void()> fnCall)
{
    HELDEVENT held;
    held.pReceiver = const_cast<QObject*>(pOwner);
    held.fnCall = std::move(fnCall);
    held.bOwned = pOwner != nullptr;
    m_arrHeld.push_back(std::move(held));
}

// Posted events and queued calls reach their receivers in the order posted.
void CHeldEventFilter::Release()
{
    std::vector<HELDEVENT> arrHeld;
    arrHeld.swap(m_arrHeld);
    for (HELDEVENT& held : arrHeld) {
        if (held.pEvent && held.pReceiver) {
            QCoreApplication::postEvent(held.pReceiver, held.pEvent.release());
        } else if (held.fnCall && QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [pOwner = held.pReceiver, bOwned = held.bOwned, fnCall = std::move(held.fnCall)] {
                    if (bOwned && !pOwner)
                        return;
                    // A text read again since (an open that waited) holds it once more.
                    if (CInputHold::HoldsEdits())
                        CInputHold::DeferEdit(pOwner, fnCall);
                    else
                        fnCall();
                },
                Qt::QueuedConnection);
        }
    }
}

CInputHold* CInputHold::s_pInnermost = nullptr;

CInputHold::CInputHold(std::function<void()> fnCancel, Kind kind)
    : m_fnCancel(std::move(fnCancel)), m_kind(kind), m_pOuter(s_pInnermost)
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
    if (!s_pFilter)
        return;
    if (m_pOuter) {
        // What waited for this job alone goes on under a hold of edits only.
        if (m_pOuter->m_kind == HoldEdits && !m_pOuter->m_bHoldingAll)
            s_pFilter->Release();
        return;
    }
    // A deleted filter is removed from the application.
    const std::unique_ptr<CHeldEventFilter> pFilter = std::move(s_pFilter);
    pFilter->Release();
}

bool CInputHold::HoldsEdits()
{
    return s_pInnermost && s_pInnermost->m_kind == HoldEdits;
}

void CInputHold::DeferEdit(const QObject* pOwner, std::function<void()> fnEdit)
{
    if (!s_pInnermost || !s_pFilter) {
        fnEdit();
        return;
    }
    s_pInnermost->m_bHoldingAll = true;
    s_pFilter->KeepCall(pOwner, std::move(fnEdit));
}

void CInputHold::AbandonThen(const QObject* pOwner, std::function<void()> fnThen)
{
    CInputHold* pHold = s_pInnermost;
    DeferEdit(pOwner, std::move(fnThen));
    if (pHold && pHold->m_fnCancel)
        pHold->m_fnCancel();
}

void CInputHold::LetThrough(QWidget* pWidget)
{
    m_pLetThrough = pWidget;
}
