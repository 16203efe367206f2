#pragma once

#include "base/Geometry.h"

#include <string>

class CDC;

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
