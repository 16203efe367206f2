#pragma once

#include <cstdint>

// The state a line scanner carries from the end of one line to the next;
// its bits belong to the scanner. All bits set never occurs as a state.
using ScanState = std::uint32_t;
constexpr ScanState SCAN_STATE_UNKNOWN = ~ScanState(0);

// Where a scan of one line stands: the next byte to read and the scanner's
// working values there, enough to go on exactly as a scan from the line's
// start would. The fields after state belong to the scanner.
struct ScanCursor {
    int nPos = 0;
    ScanState state = 0;
    int nWordStart = -1;
    bool bRestart = true;
    bool bBack = false;

    bool operator==(const ScanCursor& other) const
    {
        return nPos == other.nPos && state == other.state && nWordStart == other.nWordStart
            && bRestart == other.bRestart && bBack == other.bBack;
    }
};

// One colour change within a line: from nCharPos to the next run's start.
struct ColourRun {
    int nCharPos;
    int nColourIndex;
};

enum : int {
    CI_PAST_END = 0,
    CI_TEXT_BACK = 1,
    CI_TEXT = 2,
    CI_MARGIN = 3,
    CI_SEL_BACK = 4,
    CI_SEL_TEXT = 5,
    CI_KEYWORD = 6,
    CI_COMMENT = 7,
    // Kept in the table with their colours; no scanner of this program
    // uses them.
    CI_SPARE_8 = 8,
    CI_SPARE_9 = 9,
    CI_STRING = 10,
    CI_SPARE_11 = 11,
    // Behind the name of the tag that pairs with the one at the caret.
    CI_MATCHING_TAG = 12,
    CI_TAG = 18,
    CI_LINE_NUMBER = 19,
};
