#include "textview/CLineCheckpoints.h"

#include "textview/CLineLayout.h"

#include <algorithm>
#include <climits>

CLineCheckpoints::Layout CLineCheckpoints::LayoutAtByte(const char* pChars, int nLen, int n, int nTabWidth)
{
    if (m_vecLayout.empty())
        m_vecLayout.push_back({0, 0, 0});
    while (int(m_vecLayout.size()) * kSpacing <= std::min(n, nLen - 1))
        ExtendLayout(pChars, nLen, nTabWidth);
    const auto it = std::upper_bound(m_vecLayout.begin(), m_vecLayout.end(), n,
                                     [](int nByte, const Layout& mark) { return nByte < mark.nByte; });
    return *(it - 1);
}

CLineCheckpoints::Layout CLineCheckpoints::LayoutBeforeColumn(const char* pChars, int nLen, int nColumn,
                                                              int nTabWidth)
{
    if (m_vecLayout.empty())
        m_vecLayout.push_back({0, 0, 0});
    while (m_vecLayout.back().nColumn < nColumn && int(m_vecLayout.size()) * kSpacing < nLen)
        ExtendLayout(pChars, nLen, nTabWidth);
    const auto it = std::lower_bound(m_vecLayout.begin(), m_vecLayout.end(), nColumn,
                                     [](const Layout& mark, int nCol) { return mark.nColumn < nCol; });
    return it == m_vecLayout.begin() ? *it : *(it - 1);
}

// Checkpoint j stands at the first character that starts at or after byte
// j * kSpacing, or at the line's end when a character reaches past it.
void CLineCheckpoints::ExtendLayout(const char* pChars, int nLen, int nTabWidth)
{
    Layout mark = m_vecLayout.back();
    CLineLayout::Advance(pChars, nLen, int(m_vecLayout.size()) * kSpacing, nTabWidth, mark.nByte, mark.nColumn,
                         mark.nChars);
    m_vecLayout.push_back(mark);
}

const CLineCheckpoints::Scan& CLineCheckpoints::ScanAtByte(int n, int nLen, ScanState state, const ScanPart& scan)
{
    if (m_vecScan.empty() || m_startState != state) {
        m_vecScan.clear();
        ScanCursor start;
        start.state = state;
        m_vecScan.push_back({start, {0, 0}, false});
        m_startState = state;
    }
    while (int(m_vecScan.size()) * kSpacing <= std::min(n, nLen - 1))
        ExtendScan(nLen, scan);
    return m_vecScan[std::min(n / kSpacing, int(m_vecScan.size()) - 1)];
}

// Checkpoint j stands at byte j * kSpacing. The runs only follow the last
// one, which a scan going on from the checkpoint must know.
void CLineCheckpoints::ExtendScan(int nLen, const ScanPart& scan)
{
    const int nStop = int(m_vecScan.size()) * kSpacing;
    if (nStop >= nLen)
        return;
    Scan mark = m_vecScan.back();
    CColourRuns tracker;
    tracker.Reset(INT_MAX, INT_MAX);
    if (mark.bHasRun)
        tracker.Resume(mark.lastRun);
    scan(mark.cursor, nStop, tracker);
    mark.bHasRun = tracker.LastAdded(mark.lastRun);
    m_vecScan.push_back(mark);
}

// A character's start and column depend only on the bytes before it; the
// scanner at byte i has also looked at byte i.
void CLineCheckpoints::ForgetFrom(int n)
{
    const auto layoutEnd = std::upper_bound(m_vecLayout.begin(), m_vecLayout.end(), n,
                                            [](int nByte, const Layout& mark) { return nByte < mark.nByte; });
    m_vecLayout.erase(std::max(layoutEnd, std::min(m_vecLayout.begin() + 1, m_vecLayout.end())), m_vecLayout.end());
    const int nKeep = std::max(1, (n + kSpacing - 1) / kSpacing);
    if (int(m_vecScan.size()) > nKeep)
        m_vecScan.resize(nKeep);
}
