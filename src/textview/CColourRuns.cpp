// The colour runs a scanner gives for the visible part of one painted line.

#include "textview/CColourRuns.h"

void CColourRuns::Reset(int nFirst, int nLimit)
{
    m_vecRuns.clear();
    m_nFirst = nFirst;
    m_nLimit = nLimit;
    m_bAny = false;
    m_bCut = false;
}

void CColourRuns::Resume(const ColourRun& last)
{
    Add(last.nCharPos, last.nColourIndex);
}

void CColourRuns::Add(int nCharPos, int nColourIndex)
{
    if (m_bAny && nCharPos < m_last.nCharPos)
        return;
    m_bAny = true;
    m_last = {nCharPos, nColourIndex};
    if (nCharPos > m_nLimit)
        return;
    // Of the runs that start before the visible part only the last one colours it.
    if (nCharPos < m_nFirst && !m_vecRuns.empty())
        m_vecRuns.back() = m_last;
    else
        m_vecRuns.push_back(m_last);
}

bool CColourRuns::LastAdded(ColourRun& run) const
{
    run = m_last;
    return m_bAny;
}
