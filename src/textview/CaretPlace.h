#pragma once

#include "base/Geometry.h"

#include <tuple>

// What the screen caret is placed by: besides these only the text of its own
// line moves it, so an edit elsewhere that changes none of them leaves the
// caret where it is.
struct CARETPLACE {
    CPoint ptCaret;
    int nFirstRow;
    int nFirstColumn;
    int nRowHeight;
    int nCellWidth;
    int nTabWidth;
    bool bHasFocus;
    bool bCaretOff;
};

inline bool operator==(const CARETPLACE& a, const CARETPLACE& b)
{
    return std::tie(a.ptCaret.x, a.ptCaret.y, a.nFirstRow, a.nFirstColumn, a.nRowHeight, a.nCellWidth, a.nTabWidth,
                    a.bHasFocus, a.bCaretOff)
        == std::tie(b.ptCaret.x, b.ptCaret.y, b.nFirstRow, b.nFirstColumn, b.nRowHeight, b.nCellWidth, b.nTabWidth,
                    b.bHasFocus, b.bCaretOff);
}
