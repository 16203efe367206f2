#pragma once

#include <vector>

// A list of line numbers kept as runs of consecutive lines, so that a pass
// of edits over a million lines going down the text costs one entry. The
// lines follow inserted and removed lines.
class CLineRunList {
public:
    bool IsEmpty() const { return m_vecRuns.empty(); }
    void Clear() { m_vecRuns.clear(); }
    // Gives the memory back.
    void Free() { std::vector<RUN>().swap(m_vecRuns); }
    void Add(int nLine);
    // Adds lines [nFirst, nEnd), none of which is listed yet.
    void AddRun(int nFirst, int nEnd);
    // Takes out the line added last of the last run; the list must not be empty.
    int TakeLast();
    // nCount lines were inserted before line nAt.
    void Inserted(int nAt, int nCount);
    // Lines [nFirst, nLast) were removed: they leave the list.
    void Removed(int nFirst, int nLast);

private:
    struct RUN {
        int nFirst;
        int nEnd; // past the last line
    };
    std::vector<RUN> m_vecRuns;
};
