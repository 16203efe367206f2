#pragma once

// While one lives, the turns PumpMessages gives the event loop deliver no
// keys, clicks or dropped files (keys and clicks wait for an ordinary turn)
// and the main window does not close: a long job that pumps messages is
// neither edited under nor started again from within itself.
class CInputHold {
public:
    CInputHold();
    ~CInputHold();
    CInputHold(const CInputHold&) = delete;
    CInputHold& operator=(const CInputHold&) = delete;

    static bool IsHeld() { return s_nHolds > 0; }

private:
    static int s_nHolds;
};
