#pragma once

#include "textview/CLineCheckpoints.h"

#include <map>

// The checkpoints of the view's long lines, by line, kept in step with the
// buffer's edits.
class CLongLineTable {
public:
    // Lines at least this long get checkpoints; shorter ones are walked.
    static constexpr int kLongForCheckpoints = 4 * CLineCheckpoints::kSpacing;

    CLineCheckpoints& For(int nLine) { return m_mapLines[nLine]; }
    void Clear() { m_mapLines.clear(); }
    // The checkpoints of a line that has them, or none.
    CLineCheckpoints* Find(int nLine);

    // Line nLine changed from byte nByte to its end; nDelta lines were inserted
    // after it (or removed after it, when negative).
    void Changed(int nLine, int nByte, int nDelta);

private:
    std::map<int, CLineCheckpoints> m_mapLines;
};
