#pragma once

#include <functional>

class QWidget;

// While one lives, the turns PumpMessages gives the event loop deliver no
// keys, clicks or dropped files, and the main window does not close: a long
// job that pumps messages is neither edited under nor started again from
// within itself. Keys and clicks wait and reach their windows, in order,
// once the last hold ends. A hold with a cancel function lets Esc call it,
// and lets through everything meant for the widget given to LetThrough (a
// progress display with its Cancel button).
class CInputHold {
public:
    explicit CInputHold(std::function<void()> fnCancel = {});
    ~CInputHold();
    CInputHold(const CInputHold&) = delete;
    CInputHold& operator=(const CInputHold&) = delete;

    void LetThrough(QWidget* pWidget);

    static bool IsHeld() { return s_pInnermost != nullptr; }

private:
    std::function<void()> m_fnCancel;
    QWidget* m_pLetThrough = nullptr;
    CInputHold* m_pOuter;

    static CInputHold* s_pInnermost;

    friend class CHeldEventFilter;
};
