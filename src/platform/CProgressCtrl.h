#pragma once

class QProgressBar;

// A progress bar control of a dialog: a range and a position. The bar on
// the screen takes a new position when the change would show (a thousandth
// of the range or more, or the last position of the range), so a loop may
// set the position every few steps at next to no cost. The bar paints it at
// the next turn of the event loop.
class CProgressCtrl {
public:
    void Attach(QProgressBar* pBar);
    void SetRange(int nLower, int nUpper);
    void SetPos(int nPos);
    int GetPos() const { return m_nPos; }

private:
    QProgressBar* m_pBar = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    int m_nShown = 0;
};
