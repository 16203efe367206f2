// Line numbers kept as runs, moving with inserted and removed lines.

#include "textview/CLineRunList.h"

#include <algorithm>

void CLineRunList::Add(int nLine)
{
    if (!m_vecRuns.empty() && m_vecRuns.back().nEnd == nLine)
        ++m_vecRuns.back().nEnd;
    else
        m_vecRuns.push_back({nLine, nLine + 1});
}

void CLineRunList::AddRun(int nFirst, int nEnd)
{
    if (nEnd > nFirst)
        m_vecRuns.push_back({nFirst, nEnd});
}

int CLineRunList::TakeLast()
{
    RUN& run = m_vecRuns.back();
    // nEnd is past the last line, so lowering it first gives that line. A run left empty is
    // dropped, so that the next call finds a line in the last run.
    const int nLine = --run.nEnd;
    if (run.nEnd == run.nFirst)
        m_vecRuns.pop_back();
    return nLine;
}

// A run across nAt splits in two.
void CLineRunList::Inserted(int nAt, int nCount)
{
    if (m_vecRuns.empty())
        return;
    std::vector<RUN> vecRuns;
    vecRuns.reserve(m_vecRuns.size() + 1);
    for (const RUN& run : m_vecRuns) {
        // With 2 lines inserted at 5, {3, 8} becomes {3, 5} and {7, 10}; the new lines are not
        // listed.
        if (run.nFirst < nAt)
            vecRuns.push_back({run.nFirst, std::min(run.nEnd, nAt)});
        if (run.nEnd > nAt)
            vecRuns.push_back({std::max(run.nFirst, nAt) + nCount, run.nEnd + nCount});
    }
    m_vecRuns.swap(vecRuns);
}

void CLineRunList::Removed(int nFirst, int nLast)
{
    if (m_vecRuns.empty())
        return;
    const int nCount = nLast - nFirst;
    std::vector<RUN> vecRuns;
    vecRuns.reserve(m_vecRuns.size());
    for (const RUN& run : m_vecRuns) {
        // Removing [4, 6) from {2, 9} leaves {2, 4} and {4, 7}; a run wholly inside the range
        // vanishes.
        if (run.nFirst < nFirst)
            vecRuns.push_back({run.nFirst, std::min(run.nEnd, nFirst)});
        if (run.nEnd > nLast)
            vecRuns.push_back({std::max(run.nFirst, nLast) - nCount, run.nEnd - nCount});
    }
    m_vecRuns.swap(vecRuns);
}
