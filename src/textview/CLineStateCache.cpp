#include "textview/CLineStateCache.h"

#include <algorithm>

void CLineStateCache::Allocate(int nLines)
{
    m_vecStates.assign(std::max(nLines, 0), SCAN_STATE_UNKNOWN);
    m_nKnown = 0;
    m_bAllocated = true;
}

void CLineStateCache::Free()
{
    std::vector<ScanState>().swap(m_vecStates);
    m_nKnown = 0;
    m_bAllocated = false;
}

void CLineStateCache::Set(int i, ScanState state)
{
    if (i < 0 || i > m_nKnown || i >= Size())
        return;
    m_vecStates[i] = state;
    if (i == m_nKnown)
        ++m_nKnown;
}

void CLineStateCache::ForgetFrom(int nLine)
{
    m_nKnown = std::min(m_nKnown, std::max(nLine, 0));
}

void CLineStateCache::Resize(int nLines, int nLine)
{
    ForgetFrom(nLine);
    m_nKnown = std::min(m_nKnown, std::max(nLines, 0));
    m_vecStates.resize(std::max(nLines, 0), SCAN_STATE_UNKNOWN);
}
