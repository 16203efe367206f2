#pragma once

#include "textview/ColourRun.h"

#include <vector>

// End-of-line scanner states, one per line. States are only ever known for a
// prefix of the lines (each is computed from the one before), so forgetting
// every state from a line down just lowers a watermark: an edit costs O(1)
// however many lines follow it.
class CLineStateCache {
public:
    bool IsAllocated() const { return m_bAllocated; }
    // Creates the cache with nLines entries, none known.
    void Allocate(int nLines);
    void Free();
    int Size() const { return static_cast<int>(m_vecStates.size()); }

    // State at the end of line i, or SCAN_STATE_UNKNOWN.
    ScanState Get(int i) const { return i < m_nKnown ? m_vecStates[i] : SCAN_STATE_UNKNOWN; }
    // Stores the end state of line i; only a line whose predecessor's state is
    // known can be stored (any other state would be recomputed anyway).
    void Set(int i, ScanState state);
    // Number of leading lines whose state is known.
    int KnownCount() const { return m_nKnown; }

    // Every state from line nLine down becomes unknown.
    void ForgetFrom(int nLine);
    // The line count changed: nLines entries, states from nLine down unknown.
    void Resize(int nLines, int nLine);

private:
    std::vector<ScanState> m_vecStates;
    int m_nKnown = 0;
    bool m_bAllocated = false;
};
