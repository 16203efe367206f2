#pragma once

#include "textview/CColourRuns.h"
#include "textview/ColourRun.h"

// XML colouring of one line: tag openings, double-quoted strings, comments and
// a fixed list of keywords. One left-to-right pass; a comment, and a string or
// tag opening on a line ending in a backslash, carry into the next line.
class CXmlScanner {
public:
    enum : ScanState {
        XS_COMMENT = 0x04,
        XS_STRING = 0x08,
        XS_TAG = 0x20,
    };

    // Colours the nLen bytes at pChars starting in state, adding runs to pRuns
    // when given, and returns the state at the end of the line.
    static ScanState ScanLine(ScanState state, const char* pChars, int nLen, CColourRuns* pRuns);
    // The same from where the cursor stands up to byte nStop, leaving the
    // cursor there; when nStop is the line's end the result is the line's end
    // state, otherwise the state at nStop. Only a scan with runs keeps track
    // of words, so only its cursor can be taken up by a scan with runs.
    static ScanState ScanFrom(ScanCursor& cursor, const char* pChars, int nLen, int nStop, CColourRuns* pRuns);
    static bool IsXmlKeyword(const char* pWord, int nLen);

private:
    // The end state alone, as ScanLine without runs gives it.
    static ScanState EndState(ScanState state, const char* pChars, int nLen);
};
