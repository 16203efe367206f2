#pragma once

#include "base/Geometry.h"
#include "platform/CCaret.h"
#include "platform/CDC.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QCursor>
#include <QElapsedTimer>

#include <map>
#include <memory>
#include <string>


// Key and button state passed with mouse messages.
enum : unsigned {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

// Scroll bars and their requests.
enum { SB_HORZ = 0, SB_VERT = 1 };
enum {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// System colours a view may paint with; they follow the desktop palette.
enum { COLOR_SCROLLBAR = 0, COLOR_WINDOW = 5, COLOR_WINDOWTEXT = 8 };

// MarginArrow is the text view's arrow over its margin.
enum class CursorShape { Arrow, IBeam, MarginArrow };

// Window styles a view asks for before its window is made.
enum : unsigned { WS_HSCROLL = 0x00100000, WS_VSCROLL = 0x00200000 };
struct CREATESTRUCT {
    unsigned style = 0;
};

class IAccessibleText;
class IKeyTranslator;

// The handlers of a custom-painted view. CWndView calls them for the events
// of its widget; coordinates are client pixels of the text area widget.
class CWndEvents {
public:
    virtual ~CWndEvents() = default;

    virtual void OnDraw(CDC& dc, const CRect& rcUpdate) = 0;
    virtual void OnSize(int /*cx*/, int /*cy*/) {}
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    virtual void OnLButtonDown(unsigned /*nFlags*/, CPoint /*pt*/) {}
    virtual void OnLButtonUp(unsigned /*nFlags*/, CPoint /*pt*/) {}
    virtual void OnLButtonDblClk(unsigned /*nFlags*/, CPoint /*pt*/) {}
    // A press soon after a double-click, near it.
    virtual void OnLButtonTripleClk(unsigned /*nFlags*/, CPoint /*pt*/) {}
    virtual void OnMButtonDown(unsigned /*nFlags*/, CPoint /*pt*/) {}
    virtual void OnRButtonDown(unsigned /*nFlags*/, CPoint /*pt*/) {}
    virtual void OnMouseMove(unsigned /*nFlags*/, CPoint /*pt*/) {}
    // Returns false to leave the wheel to the vertical scroll bar.
    virtual bool OnMouseWheel(unsigned /*nFlags*/, int /*nDelta*/, CPoint /*pt*/) { return false; }
    // Sets the cursor for a pointer over pt; false leaves the current one.
    virtual bool OnSetCursor(CPoint /*pt*/) { return false; }
    virtual void OnVScroll(int /*nCode*/, int /*nPos*/) {}
    virtual void OnHScroll(int /*nCode*/, int /*nPos*/) {}
    virtual void OnTimer(int /*nIDEvent*/) {}
    // ptScreen is (-1, -1) when the menu is asked for from the keyboard.
    virtual void OnContextMenu(CPoint /*ptScreen*/) {}
    // A key went down; false lets the widget handle it.
    virtual bool OnKeyDown(int /*nKey*/, unsigned /*nFlags*/) { return false; }
    // Text typed, as UTF-8; Enter arrives as "\r".
    virtual void OnChar(const std::string& /*strText*/) {}
    // The desktop colours changed.
    virtual void OnSysColorChange() {}
};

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
