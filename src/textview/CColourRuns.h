#pragma once

#include "textview/ColourRun.h"

#include <vector>

// The run buffer a scanner fills for one painted line. Runs that would start
// before the last one are dropped. Only the runs that colour the visible part
// of the line are kept: of those that start before it, the last one, and
// every run from its first byte on. A scanner may stop past its end (the
// line's end state is then not known from this scan).
class CColourRuns {
public:
    // Starts a new line whose bytes [nFirst, nLimit] are the visible ones.
    void Reset(int nFirst, int nLimit);
    void Reset(int nLimit) { Reset(0, nLimit); }
    // Goes on from a scan that stopped part way, whose last run was last.
    void Resume(const ColourRun& last);
    void Add(int nCharPos, int nColourIndex);

    int Count() const { return static_cast<int>(m_vecRuns.size()); }
    const ColourRun& operator[](int i) const { return m_vecRuns[i]; }
    // The last run added since Reset, kept or not; false when none was.
    bool LastAdded(ColourRun& run) const;

    bool IsPastLimit(int nCharPos) const { return nCharPos > m_nLimit; }
    // The scanner stopped early, so its result is not the line's end state.
    void MarkCut() { m_bCut = true; }
    bool WasCut() const { return m_bCut; }

private:
    std::vector<ColourRun> m_vecRuns;
    ColourRun m_last = {0, 0};
    int m_nFirst = 0;
    int m_nLimit = 0;
    bool m_bAny = false;
    bool m_bCut = false;
};
