// The widget of a custom-painted view: its events passed on, and the window
// services the view uses.

#include "platform/CWndView.h"

#include "platform/IKeyTranslator.h"
#include "res/MarkPictures.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QScrollBar>
#include <QTimerEvent>

#include <cstdlib>

namespace {

unsigned MouseFlags(const QMouseEvent* pEvent)
{
    return CWndView::KeyState(pEvent->modifiers(), pEvent->buttons());
}

// Drops the fraction, so 10.7 becomes pixel 10.
CPoint ClientPoint(const QPointF& pt)
{
    return CPoint(int(pt.x()), int(pt.y()));
}

// Actions that ask for no scrolling give -1, which OnBarAction ignores.
int ScrollCode(int nAction)
{
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return -1;
    }
}

// Looks at the whole first character: one outside the Basic Multilingual
// Plane comes as a surrogate pair, whose halves are not printable.
bool StartsWithPrintable(const QString& strText)
{
    if (strText.isEmpty())
        return false;
    const QChar chFirst = strText.at(0);
    if (chFirst.isHighSurrogate() && strText.size() > 1 && strText.at(1).isLowSurrogate())
        return QChar::isPrint(QChar::surrogateToUcs4(chFirst, strText.at(1)));
    return chFirst.isPrint();
}

} // namespace

CWndView::CWndView(CWndEvents& events, const CREATESTRUCT& cs, IKeyTranslator* pKeys)
    : m_events(events), m_pKeys(pKeys), m_caret(viewport())
{
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, moves with no button held would not arrive, and the cursor could not
    // follow the pointer.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Dead keys, compose sequences and input methods deliver finished text.
    setAttribute(Qt::WA_InputMethodEnabled);
    setVerticalScrollBarPolicy((cs.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((cs.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    for (int nBar : {SB_HORZ, SB_VERT}) {
        QScrollBar* pBar = Bar(nBar);
        // A bar stays disabled until SetScrollInfo gives it a range with something to scroll.
        pBar->setEnabled(false);
        connect(pBar, &QAbstractSlider::actionTriggered, this, [this, nBar](int nAction) { OnBarAction(nBar, nAction); });
        connect(pBar, &QAbstractSlider::sliderReleased, this, [this, nBar] { OnBarReleased(nBar); });
    }
}

CWndView::~CWndView() = default;

QScrollBar* CWndView::Bar(int nBar) const
{
    return nBar == SB_VERT ? verticalScrollBar() : horizontalScrollBar();
}

CRect CWndView::GetClientRect() const
{
    return CRect(0, 0, viewport()->width(), viewport()->height());
}

void CWndView::Invalidate()
{
    viewport()->update();
}

void CWndView::InvalidateRect(const CRect& rc)
{
    if (!rc.IsRectEmpty())
        viewport()->update(rc.left, rc.top, rc.Width(), rc.Height());
}

// Qt gathers invalid areas into one posted update request for the top-level window. Sending only
// that kind of event paints now without letting input or timers in.
void CWndView::UpdateWindow()
{
    if (isVisible())
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

void CWndView::ScrollWindow(int dx, int dy, const CRect* pScroll)
{
    if (pScroll)
        viewport()->scroll(dx, dy, QRect(pScroll->left, pScroll->top, pScroll->Width(), pScroll->Height()));
    else
        viewport()->scroll(dx, dy);
}

// nMin to nMax are both included, so 0 to 99 is 100 positions. With a page of 20 the thumb's top
// stops at 99 - 20 + 1 = 80 and the bar is enabled. With a page of 100 it stops at 0 and the bar
// is disabled.
void CWndView::SetScrollInfo(int nBar, int nMin, int nMax, int nPage, int nPos)
{
    QScrollBar* pBar = Bar(nBar);
    // The thumb's top can go no further than the last full page.
    const int nTop = std::max(nMin, nMax - std::max(nPage, 1) + 1);
    const int nStep = std::max(nPage, 1);
    const bool bEnabled = nPage <= nMax - nMin;
    // Stored before the early return below, because OnBarAction puts the thumb back to this
    // position.
    m_aScrollPos[nBar] = nPos;
    // Edits of every line of a long text ask again and again for the same.
    if (pBar->minimum() == nMin && pBar->maximum() == nTop && pBar->pageStep() == nStep && pBar->value() == nPos
        && pBar->singleStep() == 1 && pBar->isEnabled() == bEnabled)
        return;
    // While this is set, OnBarAction ignores the bar, so changes made here do not come back to the
    // view as scroll requests. The range must be set before the value, which Qt clamps to the
    // range in force.
    m_bSyncingBar = true;
    pBar->setRange(nMin, nTop);
    pBar->setPageStep(nStep);
    pBar->setSingleStep(1);
    pBar->setValue(nPos);
    pBar->setEnabled(bEnabled);
    m_bSyncingBar = false;
}

// Setting the slider position can itself trigger a slider-move action, which the flag keeps from
// reaching the view as a new request.
void CWndView::SetScrollPos(int nBar, int nPos)
{
    m_aScrollPos[nBar] = nPos;
    m_bSyncingBar = true;
    Bar(nBar)->setSliderPosition(nPos);
    Bar(nBar)->setValue(nPos);
    m_bSyncingBar = false;
}

// The page as SetScrollInfo stored it, where anything below 1 became 1.
int CWndView::GetScrollPage(int nBar) const
{
    return Bar(nBar)->pageStep();
}

// The scroll bar only asks; the view decides where to go and sets the thumb.
void CWndView::OnBarAction(int nBar, int nAction)
{
    const int nCode = ScrollCode(nAction);
    if (m_bSyncingBar || nCode < 0)
        return;
    // Qt has already moved the slider position to where the action leads, but not yet the bar's
    // value. For a page down from 10 with a page of 20 this reads 30.
    const int nTrack = Bar(nBar)->sliderPosition();
    if (nBar == SB_VERT)
        m_events.OnVScroll(nCode, nTrack);
    else
        m_events.OnHScroll(nCode, nTrack);
    // When the signal returns, Qt takes the slider position as the bar's value. Putting the view's
    // own position there makes its decision final: if it went to 29 through SetScrollPos the thumb
    // shows 29, and if it did nothing the thumb goes back to where it was.
    m_bSyncingBar = true;
    Bar(nBar)->setSliderPosition(m_aScrollPos[nBar]);
    m_bSyncingBar = false;
}

void CWndView::OnBarReleased(int nBar)
{
    // Read once before the loop, since the handler of the first request may move the thumb. The
    // view gets the final position first and then the end of the scroll, both with the same value.
    const int nTrack = Bar(nBar)->sliderPosition();
    for (int nCode : {SB_THUMBPOSITION, SB_ENDSCROLL}) {
        if (nBar == SB_VERT)
            m_events.OnVScroll(nCode, nTrack);
        else
            m_events.OnHScroll(nCode, nTrack);
    }
}

// Left empty because the base class would repaint the whole viewport at every change of a bar's
// value.
void CWndView::scrollContentsBy(int, int)
{
    // The view scrolls its pixels itself when it changes its first row or column.
}

void CWndView::SetCapture()
{
    m_bCapture = true;
    viewport()->grabMouse();
}

void CWndView::ReleaseCapture()
{
    // Without this check, a call with no capture held would still reach Qt's mouse grab.
    if (!m_bCapture)
        return;
    m_bCapture = false;
    viewport()->releaseMouse();
}

// Starting an id that is already running restarts it with the new interval, so there is one timer
// for each id.
int CWndView::SetTimer(int nIDEvent, int nElapse)
{
    auto& pTimer = m_mapTimers[nIDEvent];
    if (!pTimer)
        pTimer = std::make_unique<QBasicTimer>();
    pTimer->start(nElapse, this);
    return nIDEvent;
}

// The entry stays in the map with its timer stopped. A handler may therefore kill its own timer
// while timerEvent is still walking the map, and SetTimer can use the entry again.
void CWndView::KillTimer(int nIDEvent)
{
    auto it = m_mapTimers.find(nIDEvent);
    if (it != m_mapTimers.end())
        it->second->stop();
}

void CWndView::timerEvent(QTimerEvent* pEvent)
{
    for (auto& [nID, pTimer] : m_mapTimers) {
        if (pTimer->timerId() == pEvent->timerId()) {
            m_events.OnTimer(nID);
            return;
        }
    }
    // Timers not in the map belong to the base class.
    QAbstractScrollArea::timerEvent(pEvent);
}

void CWndView::SetCursorShape(CursorShape shape)
{
    switch (shape) {
    case CursorShape::IBeam: viewport()->setCursor(Qt::IBeamCursor); break;
    case CursorShape::MarginArrow: viewport()->setCursor(MarginCursor()); break;
    default: viewport()->setCursor(Qt::ArrowCursor); break;
    }
}

// The picture is drawn once, at first use, and shared by all views. If it cannot be loaded, the
// plain arrow stands in for it. The hot spot is at (12, 0) of the 16 by 16 picture.
QCursor CWndView::MarginCursor()
{
    static const QCursor s_cursor = [] {
        QSvgRenderer renderer(QString::fromLatin1(MarginCursorPath()));
        if (!renderer.isValid())
            return QCursor(Qt::ArrowCursor);
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        return QCursor(pixmap, 12, 0);
    }();
    return s_cursor;
}

CPoint CWndView::GetCursorPos() const
{
    return ClientPoint(viewport()->mapFromGlobal(QCursor::pos()));
}

// Any index other than LOGPIXELSX gives the vertical resolution.
int CWndView::GetDeviceCaps(int nIndex) const
{
    return nIndex == LOGPIXELSX ? logicalDpiX() : logicalDpiY();
}

// The active colour group is used even when the window is inactive, so the view keeps its colours
// when it loses the focus. An index not listed gives the window background.
COLORREF CWndView::GetSysColor(int nIndex) const
{
    const QPalette& pal = palette();
    switch (nIndex) {
    case COLOR_WINDOW: return CDC::FromQColor(pal.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT: return CDC::FromQColor(pal.color(QPalette::Active, QPalette::Text));
    case COLOR_SCROLLBAR: return CDC::FromQColor(pal.color(QPalette::Active, QPalette::Button));
    default: return CDC::FromQColor(pal.color(QPalette::Active, QPalette::Window));
    }
}

bool CWndView::event(QEvent* pEvent)
{
    // The view's key table comes before the frame's shortcuts, and before
    // the widget's own use of keys such as Tab for moving the focus.
    const bool bKey = pEvent->type() == QEvent::ShortcutOverride || pEvent->type() == QEvent::KeyPress;
    // Qt first offers a key as ShortcutOverride. Accepting that keeps it from being used as a
    // shortcut, and it then arrives as a KeyPress, so TranslateKey can be asked twice about one
    // press and must tell the two event types apart.
    if (bKey && m_pKeys && m_pKeys->TranslateKey(static_cast<QKeyEvent*>(pEvent))) {
        pEvent->accept();
        return true;
    }
    return QAbstractScrollArea::event(pEvent);
}

void CWndView::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(viewport());
    CDC dc(painter);
    const QRect rc = pEvent->rect();
    // QRect's right and bottom are the last pixels inside, while CRect's lie one past them: a
    // rectangle at x 10 of width 5 has right() 14 and becomes 10 to 15.
    m_events.OnDraw(dc, CRect(rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1));
    // The caret goes on last, since the view's drawing would cover it.
    m_caret.Paint(painter);
}

void CWndView::resizeEvent(QResizeEvent* pEvent)
{
    QAbstractScrollArea::resizeEvent(pEvent);
    // The size passed on is the viewport's, which leaves out the scroll bars.
    m_events.OnSize(viewport()->width(), viewport()->height());
}

void CWndView::focusInEvent(QFocusEvent* pEvent)
{
    QAbstractScrollArea::focusInEvent(pEvent);
    m_events.OnSetFocus();
}

void CWndView::focusOutEvent(QFocusEvent* pEvent)
{
    QAbstractScrollArea::focusOutEvent(pEvent);
    m_events.OnKillFocus();
}

void CWndView::mousePressEvent(QMouseEvent* pEvent)
{
    const CPoint pt = ClientPoint(pEvent->position());
    if (pEvent->button() == Qt::LeftButton) {
        // Kept for IsPastDragDistance, which measures a possible drag from here.
        m_ptLeftPress = pt;
        if (IsTripleClick(pt)) {
            // Forgetting the double-click makes a fourth quick press an ordinary one.
            m_sinceDoubleClick.invalidate();
            m_events.OnLButtonTripleClk(MouseFlags(pEvent), pt);
        } else {
            m_events.OnLButtonDown(MouseFlags(pEvent), pt);
        }
    } else if (pEvent->button() == Qt::RightButton) {
        m_events.OnRButtonDown(MouseFlags(pEvent), pt);
    } else if (pEvent->button() == Qt::MiddleButton) {
        m_events.OnMButtonDown(MouseFlags(pEvent), pt);
    }
}

// The timer is invalid before the first double-click and after a triple click, so neither case
// counts. Each axis is compared on its own: with a drag distance of 10, a press 7 pixels off both
// ways is still near.
bool CWndView::IsTripleClick(CPoint pt) const
{
    if (!m_sinceDoubleClick.isValid() || m_sinceDoubleClick.hasExpired(QApplication::doubleClickInterval()))
        return false;
    const int nNear = QApplication::startDragDistance();
    return std::abs(pt.x - m_ptDoubleClick.x) <= nNear && std::abs(pt.y - m_ptDoubleClick.y) <= nNear;
}

void CWndView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        m_events.OnLButtonUp(MouseFlags(pEvent), ClientPoint(pEvent->position()));
}

void CWndView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton) {
        m_ptDoubleClick = ClientPoint(pEvent->position());
        m_sinceDoubleClick.start();
        m_events.OnLButtonDblClk(MouseFlags(pEvent), m_ptDoubleClick);
    } else {
        // Qt sends a double-click in place of the second press, so for the other buttons it is
        // handled as a press, or that click would be lost.
        mousePressEvent(pEvent);
    }
}

void CWndView::mouseMoveEvent(QMouseEvent* pEvent)
{
    const CPoint pt = ClientPoint(pEvent->position());
    UpdateCursor(pt);
    m_events.OnMouseMove(MouseFlags(pEvent), pt);
}

// When the view sets no cursor, the viewport drops its own and shows its parent's.
void CWndView::UpdateCursor(CPoint pt)
{
    if (!m_events.OnSetCursor(pt))
        viewport()->unsetCursor();
}

void CWndView::wheelEvent(QWheelEvent* pEvent)
{
    const unsigned nFlags = CWndView::KeyState(pEvent->modifiers(), pEvent->buttons());
    // Only the vertical turn is passed, in eighths of a degree, so a usual wheel notch is 120. A
    // wheel the view refuses goes to the base class, which hands it to the scroll bars.
    if (m_events.OnMouseWheel(nFlags, pEvent->angleDelta().y(), ClientPoint(pEvent->position())))
        pEvent->accept();
    else
        QAbstractScrollArea::wheelEvent(pEvent);
}

void CWndView::contextMenuEvent(QContextMenuEvent* pEvent)
{
    if (pEvent->reason() == QContextMenuEvent::Keyboard)
        m_events.OnContextMenu(CPoint(-1, -1));
    else
        m_events.OnContextMenu(CPoint(pEvent->globalPos().x(), pEvent->globalPos().y()));
}

// Gets only keys that the key table in event() did not take. The view's OnKeyDown comes first,
// then the menu key combination, then typed text.
void CWndView::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_events.OnKeyDown(pEvent->key(), CWndView::KeyState(pEvent->modifiers(), Qt::NoButton)))
        return;
    // Shift+F10 asks for the context menu as the Menu key does.
    if (pEvent->key() == Qt::Key_F10 && pEvent->modifiers() == Qt::ShiftModifier) {
        m_events.OnContextMenu(CPoint(-1, -1));
        return;
    }
    // Control and Alt keys name commands, not characters; Enter types a
    // carriage return.
    const bool bCommandKey = pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Return is the main key and Enter the one on the keypad.
    const bool bEnter = pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter;
    const QString strText = pEvent->text();
    if (!bCommandKey && bEnter) {
        m_events.OnChar("\r");
        return;
    }
    // Keys such as Escape and Backspace carry control characters as text, so they fail this test
    // and go on to the base class, which scrolls for the arrow and page keys.
    if (!bCommandKey && StartsWithPrintable(strText)) {
        m_events.OnChar(strText.toStdString());
        return;
    }
    QAbstractScrollArea::keyPressEvent(pEvent);
}

// Only finished text is typed; what an input method is still composing is
// not shown.
void CWndView::inputMethodEvent(QInputMethodEvent* pEvent)
{
    // The commit string is empty while composing goes on. It may hold several characters, which
    // reach the view in one call.
    if (!pEvent->commitString().isEmpty())
        m_events.OnChar(pEvent->commitString().toStdString());
    pEvent->accept();
}

QVariant CWndView::inputMethodQuery(Qt::InputMethodQuery nQuery) const
{
    if (nQuery != Qt::ImCursorRectangle)
        return QAbstractScrollArea::inputMethodQuery(nQuery);
    // Input methods place their candidate window by this rectangle. The caret's position is
    // relative to the viewport, but the query expects this widget's coordinates, hence the
    // mapping.
    const CRect rc = m_caret.Rect();
    return QRect(viewport()->mapToParent(QPoint(rc.left, rc.top)), QSize(rc.Width(), rc.Height()));
}

unsigned CWndView::KeyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    unsigned nFlags = 0;
    if (modifiers & Qt::ShiftModifier)
        nFlags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        nFlags |= MK_CONTROL;
    if (buttons & Qt::LeftButton)
        nFlags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        nFlags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        nFlags |= MK_MBUTTON;
    return nFlags;
}

bool CWndView::IsPastDragDistance(CPoint pt) const
{
    const QPoint ptMoved(pt.x - m_ptLeftPress.x, pt.y - m_ptLeftPress.y);
    // The two offsets are added: with a drag distance of 10, a move of (7, 7) makes 14 and is a
    // drag, while (4, 5) makes 9 and is not.
    return ptMoved.manhattanLength() >= QApplication::startDragDistance();
}

unsigned CWndView::AsyncButtonState()
{
    // Qt updates the button state as it handles mouse events, so a loop that waits for a release
    // must let events be processed.
    return KeyState(Qt::NoModifier, QGuiApplication::mouseButtons());
}

void CWndView::changeEvent(QEvent* pEvent)
{
    QAbstractScrollArea::changeEvent(pEvent);
    // Told after the base class has handled the change, so that the view can read the new colours
    // through GetSysColor.
    if (pEvent->type() == QEvent::PaletteChange)
        m_events.OnSysColorChange();
}
