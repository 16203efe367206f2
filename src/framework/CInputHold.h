#pragma once

#include <functional>

class QObject;
class QWidget;

// While one lives, the turns PumpMessages gives the event loop deliver no
// keys, clicks or dropped files, and the main window does not close: a long
// job that pumps messages is neither edited under nor started again from
// within itself. Keys and clicks wait and reach their windows, in order,
// once the last hold ends. A hold with a cancel function lets Esc call it,
// and lets through everything meant for the widget given to LetThrough (a
// progress display with its Cancel button).
//
// A hold of edits only (the text is being read, and may be looked at
// meanwhile) lets the input through: the code that would change the text
// asks HoldsEdits and hands its edit to DeferEdit, which keeps it, and all
// input after it, until the last hold ends. Esc outside a dialog or menu
// calls the cancel function, and closing the main window abandons the job
// first.
class CInputHold {
public:
    enum Kind { HoldAll, HoldEdits };

    explicit CInputHold(std::function<void()> fnCancel = {}, Kind kind = HoldAll);
    ~CInputHold();
    CInputHold(const CInputHold&) = delete;
    CInputHold& operator=(const CInputHold&) = delete;

    void LetThrough(QWidget* pWidget);

    static bool IsHeld() { return s_pInnermost != nullptr; }
    // Edits must wait: the innermost hold holds edits only.
    static bool HoldsEdits();
    // Runs fnEdit once the last hold has ended, after the input kept before
    // it and before the input that follows, which is kept from now on; not
    // at all once pOwner is gone. Only while HoldsEdits.
    static void DeferEdit(const QObject* pOwner, std::function<void()> fnEdit);
    // Abandons the job under the innermost hold and runs fnThen, as
    // DeferEdit does, once it has unwound: a second open, or closing the
    // window, while a text is read.
    static void AbandonThen(const QObject* pOwner, std::function<void()> fnThen);

private:
    std::function<void()> m_fnCancel;
    const Kind m_kind;
    // An edit waits: everything after it waits too, to keep their order.
    bool m_bHoldingAll = false;
    QWidget* m_pLetThrough = nullptr;
    CInputHold* m_pOuter;

    static CInputHold* s_pInnermost;

    friend class CHeldEventFilter;
};
