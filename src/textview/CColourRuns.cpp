#include "textview/CColourRuns.h"

void CColourRuns::Reset(int nLimit)
{
    m_vecRuns.clear();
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
    if (nCharPos <= m_nLimit)
        m_vecRuns.push_back({nCharPos, nColourIndex});
}
