#pragma once

#include "base/Geometry.h"

// What the page loop tells a view about the page at hand.
struct CPrintInfo {
    bool m_bContinuePrinting = true; // the view clears it to end the job
    unsigned m_nCurPage = 1;         // the page being printed, from 1
    CRect m_rectDraw;                // the page's printable rectangle, in device units
};
