// The scanner's state at each line's end, known for a prefix of the lines.

#include "textview/CLineStateCache.h"

#include <algorithm>

void CLineStateCache::Allocate(int nLines)
{
    m_states.Assign(nLines, 0); // none known: the values are not read
    m_nKnown = m_nStaleFrom = m_nStaleTo = 0;
    m_bAllocated = true;
}

void CLineStateCache::Free()
{
    m_states.Clear();
    m_nKnown = m_nStaleFrom = m_nStaleTo = 0;
    m_bAllocated = false;
}

void CLineStateCache::Set(int i, ScanState state)
{
    if (i != m_nKnown || i >= Size())
        return;
    const bool bStale = i >= m_nStaleFrom && i < m_nStaleTo;
    const bool bSame = bStale && m_states.Get(i) == state;
    m_states.Set(i, state);
    m_nKnown = bSame ? m_nStaleTo : i + 1;
    if (bStale)
        m_nStaleFrom = m_nKnown;
}

void CLineStateCache::Resize(int nLines, int nLine)
{
    nLine = std::clamp(nLine, 0, std::max(Size() - 1, 0));
    LinesChanged(nLine, std::max(nLines, 0) - Size());
}

// The entry of the old line whose end is now the end of the last changed
// line moves there: inserted entries go before it, and of a run of removed
// lines the last one's entry stays. Of the stale stretches the edit leaves
// (the one after the changed lines, the states known before the edit, and
// the part of the old stretch above the change) one is kept, in that order.
void CLineStateCache::LinesChanged(int nLine, int nDelta)
{
    const int nLast = nLine + std::max(nDelta, 0);     // last changed line, after the edit
    const int nOldLast = nLine + std::max(-nDelta, 0); // its entry before the edit
    if (nDelta > 0)
        m_states.Insert(nLine, nDelta, 0);
    else if (nDelta < 0)
        m_states.Erase(nLine, nLine - nDelta);

    int nFrom = 0, nTo = 0;
    if (m_nStaleFrom <= nOldLast && nOldLast < m_nStaleTo) {
        nFrom = nLast;
        nTo = m_nStaleTo + nDelta;
    } else if (m_nStaleFrom > nOldLast) {
        nFrom = m_nStaleFrom + nDelta;
        nTo = m_nStaleTo + nDelta;
    }
    if (nFrom >= nTo && m_nKnown > nOldLast) {
        nFrom = nLast;
        nTo = m_nKnown + nDelta;
    }
    if (nFrom >= nTo) {
        nFrom = m_nStaleFrom;
        nTo = std::min(m_nStaleTo, nLine);
    }
    m_nKnown = std::min(m_nKnown, nLine);
    m_nStaleFrom = nFrom < nTo ? nFrom : m_nKnown;
    m_nStaleTo = nFrom < nTo ? nTo : m_nKnown;
}
