#pragma once

#include "textview/ColourRun.h"

class CColourRuns;

// The lines a view shows and the scanner that colours them, as the view's
// line metrics and its print layout read them.
class ILineSource {
public:
    virtual int LineCount() const = 0;
    virtual int LineLength(int nLine) const = 0;
    virtual const char* LineChars(int nLine) const = 0;
    // Colours one line starting in state; without pRuns only the end state.
    virtual ScanState ScanLine(ScanState state, int nLine, CColourRuns* pRuns) = 0;
    // The same in parts, for long lines: from where the cursor stands up to
    // byte nStop, leaving the cursor there; the result is the line's end
    // state when nStop is its end.
    virtual ScanState ScanLineFrom(ScanCursor& cursor, int nLine, int nStop, CColourRuns* pRuns) = 0;

protected:
    ~ILineSource() = default;
};
