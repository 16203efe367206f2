#pragma once

class CLineDepthMap;

// The depth each line of an N-line text is re-indented to: a line with an
// entry of its own in the line-depth map uses it; a line without one takes
// the entry of the nearest line below that has one, and 0 when no line
// below has one. Entries past line N are never read. Lines are asked for
// from the top down, so one search below serves the whole run of lines
// without entries: the pass stays linear however long such runs are.
class CAlignDepths {
public:
    CAlignDepths(const CLineDepthMap& map, int nLines) : m_map(map), m_nLines(nLines) {}

    // nLine is 0-based and no smaller than in the call before.
    int DepthOf(int nLine);

private:
    int Entry(int nKey) const;

    const CLineDepthMap& m_map;
    int m_nLines;
    int m_nFoundLine = -1; // the line whose entry m_nFoundDepth is
    int m_nFoundDepth = 0;
};
