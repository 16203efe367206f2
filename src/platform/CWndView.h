#pragma once

#include "base/Geometry.h"
#include "platform/CCaret.h"
#include "platform/CDC.h"
#include "platform/CWndEvents.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QCursor>
#include <QElapsedTimer>

#include <map>
#include <memory>
#include <string>

class IAccessibleText;
class IKeyTranslator;

// The widget of a custom-painted view: it forwards its events to a
// CWndEvents and offers the window services the view's drawing and scrolling
// use. The view paints every pixel itself; nothing is erased before a paint.
class CWndView : public QAbstractScrollArea {
public:
    // pKeys, when given (the view's key table), is consulted before any shortcut.
    CWndView(CWndEvents& events, const CREATESTRUCT& cs, IKeyTranslator* pKeys = nullptr);
    ~CWndView() override;

    CRect GetClientRect() const;
    void Invalidate();
    void InvalidateRect(const CRect& rc);
    // Paints what is invalid now instead of when the event loop gets to it.
    void UpdateWindow();
    // Moves the pixels of rcScroll (the whole client area when null) and
    // invalidates what is uncovered.
    void ScrollWindow(int dx, int dy, const CRect* pScroll = nullptr);

    // Scroll bar nBar (SB_VERT or SB_HORZ): range nMin...nMax, nPage positions
    // visible at once; disabled rather than hidden when everything fits.
    void SetScrollInfo(int nBar, int nMin, int nMax, int nPage, int nPos);
    void SetScrollPos(int nBar, int nPos);
    int GetScrollPage(int nBar) const;

    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const { return m_bCapture; }

    int SetTimer(int nIDEvent, int nElapse);
    void KillTimer(int nIDEvent);

    // MK_LBUTTON, MK_RBUTTON and MK_MBUTTON for the buttons held down now.
    static unsigned AsyncButtonState();
    // The MK_ bits of the modifiers and buttons.
    static unsigned KeyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    // The pointer at pt has moved far enough from the last press of the left
    // button for the desktop to count it as a drag.
    bool IsPastDragDistance(CPoint pt) const;

    void SetCursorShape(CursorShape shape);
    CPoint GetCursorPos() const;
    bool HasFocus() const { return hasFocus(); }

    // Colour of a system colour index in the widget's palette.
    COLORREF GetSysColor(int nIndex) const;
    // Dots per inch of the widget's screen, LOGPIXELSX or LOGPIXELSY.
    int GetDeviceCaps(int nIndex) const;
    CCaret& Caret() { return m_caret; }
    // What assistive tools read of the view; set before the view is shown.
    void SetAccessibleText(IAccessibleText* pText) { m_pAccessibleText = pText; }
    IAccessibleText* AccessibleText() const { return m_pAccessibleText; }

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void inputMethodEvent(QInputMethodEvent* pEvent) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery nQuery) const override;
    void timerEvent(QTimerEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QScrollBar* Bar(int nBar) const;
    void OnBarAction(int nBar, int nAction);
    void OnBarReleased(int nBar);
    void UpdateCursor(CPoint pt);
    bool IsTripleClick(CPoint pt) const;
    static QCursor MarginCursor();

    CWndEvents& m_events;
    IKeyTranslator* m_pKeys;
    CCaret m_caret;
    std::map<int, std::unique_ptr<QBasicTimer>> m_mapTimers;
    int m_aScrollPos[2] = {0, 0};
    CPoint m_ptLeftPress;
    // When and where the last double-click was, to tell a triple click.
    QElapsedTimer m_sinceDoubleClick;
    CPoint m_ptDoubleClick;
    bool m_bCapture = false;
    bool m_bSyncingBar = false;
    IAccessibleText* m_pAccessibleText = nullptr;
};
