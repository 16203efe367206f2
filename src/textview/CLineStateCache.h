#pragma once

#include "textview/CCompactLineValues.h"
#include "textview/ColourRun.h"

// End-of-line scanner states, one per line. States are only ever known for a
// prefix of the lines (each is computed from the one before), so forgetting
// every state from a line down just lowers a watermark: an edit costs O(1)
// however many lines follow it.
//
// The states below an edit are kept aside as a stale stretch: when the
// rescan reaches a line of the stretch whose end state is the one it had,
// every later state of the stretch is right again, since the lines after it
// did not change, and the rescan stops there.
class CLineStateCache {
public:
    bool IsAllocated() const { return m_bAllocated; }
    // Creates the cache with nLines entries, none known.
    void Allocate(int nLines);
    void Free();
    int Size() const { return m_states.Size(); }

    // State at the end of line i, or SCAN_STATE_UNKNOWN.
    ScanState Get(int i) const { return i < m_nKnown ? m_states.Get(i) : SCAN_STATE_UNKNOWN; }
    // Stores the end state of line i; only the first line whose state is not
    // known can be stored (any other state would be recomputed anyway).
    void Set(int i, ScanState state);
    // Number of leading lines whose state is known.
    int KnownCount() const { return m_nKnown; }

    // Line nLine changed within itself. Below the known states and outside
    // the stale stretch, that changes nothing.
    void ForgetFrom(int nLine)
    {
        if (nLine < m_nKnown || (nLine >= m_nStaleFrom && nLine < m_nStaleTo))
            LinesChanged(nLine, 0);
    }
    // The line count changed to nLines: lines were inserted after nLine or
    // removed after it, and nLine itself changed.
    void Resize(int nLines, int nLine);

private:
    // Lines [nLine, nLine + max(nDelta, 0)] changed; nDelta lines came or
    // went after nLine.
    void LinesChanged(int nLine, int nDelta);

    CCompactLineValues m_states;
    int m_nKnown = 0;
    // Entries [m_nStaleFrom, m_nStaleTo) hold states from before the edits;
    // each after the first follows from the one before, for lines whose text
    // is unchanged. m_nKnown <= m_nStaleFrom.
    int m_nStaleFrom = 0;
    int m_nStaleTo = 0;
    bool m_bAllocated = false;
};
