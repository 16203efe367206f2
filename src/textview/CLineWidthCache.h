#pragma once

#include <functional>
#include <map>
#include <vector>

// Width in columns of each line, measured on demand, and the widest of them.
// A one-line edit forgets one entry and the widest line is found again from a
// count of lines per width, so a pass of edits over every line stays linear.
class CLineWidthCache {
public:
    using Measure = std::function<int(int nLine)>;

    bool IsAllocated() const { return m_bAllocated; }
    void Allocate(int nLines);
    void Free();
    int Size() const { return static_cast<int>(m_vecWidths.size()); }

    // Width of line i, measured with measure when not known.
    int Width(int i, const Measure& measure);
    // Largest width over all lines (0 for none), measuring what is not known.
    int Widest(const Measure& measure);

    // Line nLine changed within itself.
    void Forget(int nLine);
    // Lines were inserted after nLine or removed after it, nLine itself
    // changed; the cache then has nLines entries.
    void Resize(int nLines, int nLine);

private:
    void Count(int nWidth, int nDelta);

    std::vector<int> m_vecWidths; // -1: not measured
    std::map<int, int> m_mapLinesPerWidth;
    std::vector<int> m_vecUnmeasured; // lines forgotten since the last Widest
    bool m_bAllUnmeasured = false;
    bool m_bAllocated = false;
};
