#include "textview/CColourRuns.h"

void CColourRuns::Reset(int nFirst, int nLimit)
{
    m_vecRuns.clear();
    m_nFirst = nFirst;
    m_nLimit = nLimit;
    m_nLastPos = 0;
    m_bAny = false;
    m_bCut = false;
}

void CColourRuns::Add(int nCharPos, int nColourIndex)
{
    if (m_bAny && nCharPos < m_nLastPos)
        return;
    m_bAny = true;
    m_nLastPos = nCharPos;
    if (nCharPos > m_nLimit)
        return;
    // Of the runs that start before the visible part only the last one colours it.
    if (nCharPos <= m_nFirst && !m_vecRuns.empty())
        m_vecRuns.back() = {nCharPos, nColourIndex};
    else
        m_vecRuns.push_back({nCharPos, nColourIndex});
}
