// The layout and scan checkpoints along one long line.

#include "textview/CLineCheckpoints.h"

#include "textview/CLineLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Past an edit the character and scanner steps of the old and the new text
// meet again within this many bytes (a character takes at most 4, and the
// scanner looks back at most 3).
constexpr int kInStep = 4;

bool ByteBefore(int nByte, const CLineCheckpoints::Layout& mark)
{
    return nByte < mark.nByte;
}

bool ScanBefore(const CLineCheckpoints::Scan& mark, int nByte)
{
    return mark.cursor.nPos < nByte;
}

// Moves a position kept by a scan checkpoint over the edit; false when it
// lies inside the changed bytes.
bool MovePos(int& nPos, int nFrom, int nOldTo, int nDelta)
{
    if (nPos < nFrom)
        return true;
    if (nPos < nOldTo)
        return false;
    nPos += nDelta;
    return true;
}

// A word in progress since before the edit is tested on changed bytes when it
// ends, so a checkpoint inside one does not move.
bool MoveScanMark(CLineCheckpoints::Scan& mark, int nFrom, int nOldTo, int nDelta)
{
    mark.cursor.nPos += nDelta;
    int& nWord = mark.cursor.nWordStart;
    if (nWord >= 0 && nWord < nOldTo)
        return false;
    if (nWord >= 0)
        nWord += nDelta;
    return !mark.bHasRun || MovePos(mark.lastRun.nCharPos, nFrom, nOldTo, nDelta);
}

bool SameScan(const CLineCheckpoints::Scan& a, const CLineCheckpoints::Scan& b)
{
    return a.cursor == b.cursor && a.bHasRun == b.bHasRun
        && (!a.bHasRun
            || (a.lastRun.nCharPos == b.lastRun.nCharPos && a.lastRun.nColourIndex == b.lastRun.nColourIndex));
}

} // namespace

CLineCheckpoints::Layout CLineCheckpoints::LayoutAtByte(const char* pChars, int nLen, int n, int nTabWidth)
{
    if (m_vecLayout.empty())
        m_vecLayout.push_back({0, 0, 0, false});
    while (m_vecLayout.back().nByte + kSpacing <= std::min(n, nLen - 1))
        ExtendLayout(pChars, nLen, nTabWidth);
    return *(std::upper_bound(m_vecLayout.begin(), m_vecLayout.end(), n, ByteBefore) - 1);
}

CLineCheckpoints::Layout CLineCheckpoints::LayoutBeforeColumn(const char* pChars, int nLen, int nColumn,
                                                              int nTabWidth)
{
    if (m_vecLayout.empty())
        m_vecLayout.push_back({0, 0, 0, false});
    while (m_vecLayout.back().nColumn < nColumn && m_vecLayout.back().nByte + kSpacing < nLen)
        ExtendLayout(pChars, nLen, nTabWidth);
    const auto it = std::lower_bound(m_vecLayout.begin(), m_vecLayout.end(), nColumn,
                                     [](const Layout& mark, int nCol) { return mark.nColumn < nCol; });
    return it == m_vecLayout.begin() ? *it : *(it - 1);
}

void CLineCheckpoints::PushLayout(const char* pChars, const Layout& mark)
{
    Layout& last = m_vecLayout.back();
    last.bTabAfter = std::memchr(pChars + last.nByte, '\t', size_t(mark.nByte - last.nByte)) != nullptr;
    m_vecLayout.push_back(mark);
    m_vecLayout.back().bTabAfter = false;
}

// The next checkpoint stands at the first character that starts at or after
// kSpacing bytes past the last one, or at the line's end.
void CLineCheckpoints::ExtendLayout(const char* pChars, int nLen, int nTabWidth)
{
    Layout mark = m_vecLayout.back();
    CLineLayout::Advance(pChars, nLen, mark.nByte + kSpacing, nTabWidth, mark.nByte, mark.nColumn, mark.nChars);
    PushLayout(pChars, mark);
}

// Adds checkpoints up to the character at nByte, the last one there.
void CLineCheckpoints::WalkLayoutTo(const char* pChars, int nLen, int nByte, int nTabWidth)
{
    while (m_vecLayout.back().nByte + kSpacing < nByte)
        ExtendLayout(pChars, nLen, nTabWidth);
    Layout mark = m_vecLayout.back();
    CLineLayout::Advance(pChars, nLen, nByte, nTabWidth, mark.nByte, mark.nColumn, mark.nChars);
    if (mark.nByte > m_vecLayout.back().nByte)
        PushLayout(pChars, mark);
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
    while (m_vecScan.back().cursor.nPos + kSpacing <= std::min(n, nLen - 1))
        ExtendScan(m_vecScan.back().cursor.nPos + kSpacing, scan);
    return *(std::lower_bound(m_vecScan.begin(), m_vecScan.end(), n + 1, ScanBefore) - 1);
}

bool CLineCheckpoints::BuildAhead(const char* pChars, int nLen, int nTabWidth, ScanState state,
                                  const ScanPart& scan, int nBytes)
{
    const int nLayoutTo = m_vecLayout.empty() ? nBytes : m_vecLayout.back().nByte + nBytes;
    LayoutAtByte(pChars, nLen, std::min(nLayoutTo, nLen), nTabWidth);
    const bool bScanStarted = !m_vecScan.empty() && m_startState == state;
    const int nScanTo = bScanStarted ? m_vecScan.back().cursor.nPos + nBytes : nBytes;
    ScanAtByte(std::min(nScanTo, nLen), nLen, state, scan);
    return IsBuilt(nLen, state);
}

bool CLineCheckpoints::IsBuilt(int nLen, ScanState state) const
{
    return !m_vecLayout.empty() && m_vecLayout.back().nByte + kSpacing > nLen - 1 && !m_vecScan.empty()
        && m_startState == state && m_vecScan.back().cursor.nPos + kSpacing > nLen - 1;
}

// The runs only follow the last one, which a scan going on from the
// checkpoint must know.
void CLineCheckpoints::ExtendScan(int nStop, const ScanPart& scan)
{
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
    if (m_vecLayout.size() > 1)
        m_vecLayout.erase(std::max(std::upper_bound(m_vecLayout.begin(), m_vecLayout.end(), n, ByteBefore),
                                   m_vecLayout.begin() + 1),
                          m_vecLayout.end());
    if (m_vecScan.size() > 1)
        m_vecScan.erase(std::max(std::lower_bound(m_vecScan.begin(), m_vecScan.end(), n, ScanBefore),
                                 m_vecScan.begin() + 1),
                        m_vecScan.end());
}

void CLineCheckpoints::Replaced(const char* pChars, int nLen, int nFrom, int nOldTo, int nNewTo, int nTabWidth,
                                const ScanPart& scan)
{
    const auto layoutAfter = std::lower_bound(m_vecLayout.begin(), m_vecLayout.end(), nOldTo + kInStep,
                                              [](const Layout& mark, int nByte) { return mark.nByte < nByte; });
    std::vector<Layout> vecLayoutAfter(layoutAfter, m_vecLayout.end());
    const auto scanAfter = std::lower_bound(m_vecScan.begin(), m_vecScan.end(), nOldTo + kInStep, ScanBefore);
    std::vector<Scan> vecScanAfter(scanAfter, m_vecScan.end());
    ForgetFrom(nFrom);
    const int nDelta = nNewTo - nOldTo;
    if (!vecLayoutAfter.empty() && !m_vecLayout.empty())
        MoveLayout(pChars, nLen, std::move(vecLayoutAfter), nDelta, nTabWidth);
    if (!vecScanAfter.empty() && !m_vecScan.empty())
        MoveScan(std::move(vecScanAfter), nFrom, nOldTo, nDelta, scan);
}

// Walked up to the first checkpoint after the edit, the new text gives its
// new column; later ones shift by as much until the first tab, which takes
// up any shift that is not a whole number of tab stops, and by the shift
// after that tab beyond it. Character counts shift alike throughout.
void CLineCheckpoints::MoveLayout(const char* pChars, int nLen, std::vector<Layout> vecAfter, int nDelta,
                                  int nTabWidth)
{
    WalkLayoutTo(pChars, nLen, vecAfter[0].nByte + nDelta, nTabWidth);
    const Layout& met = m_vecLayout.back();
    if (met.nByte != vecAfter[0].nByte + nDelta)
        return;
    int nColumnShift = met.nColumn - vecAfter[0].nColumn;
    const int nCharShift = met.nChars - vecAfter[0].nChars;
    m_vecLayout.back().bTabAfter = vecAfter[0].bTabAfter;
    for (size_t j = 1; j < vecAfter.size(); ++j) {
        Layout mark = vecAfter[j];
        const Layout& prev = m_vecLayout.back();
        mark.nByte += nDelta;
        mark.nChars += nCharShift;
        if (prev.bTabAfter && nColumnShift % nTabWidth != 0) {
            Layout walked = prev;
            CLineLayout::Advance(pChars, nLen, mark.nByte, nTabWidth, walked.nByte, walked.nColumn, walked.nChars);
            nColumnShift = walked.nColumn - vecAfter[j].nColumn;
        }
        mark.nColumn += nColumnShift;
        m_vecLayout.push_back(mark);
    }
}

// The scan from the last checkpoint before the edit goes on to the first one
// after it; when the scanner stands there as it did before, every later
// checkpoint holds, moved with the text.
void CLineCheckpoints::MoveScan(std::vector<Scan> vecAfter, int nFrom, int nOldTo, int nDelta,
                                const ScanPart& scan)
{
    const int nMeet = vecAfter[0].cursor.nPos + nDelta;
    while (m_vecScan.back().cursor.nPos + kSpacing < nMeet)
        ExtendScan(m_vecScan.back().cursor.nPos + kSpacing, scan);
    ExtendScan(nMeet, scan);
    if (!MoveScanMark(vecAfter[0], nFrom, nOldTo, nDelta) || !SameScan(vecAfter[0], m_vecScan.back()))
        return;
    for (size_t j = 1; j < vecAfter.size(); ++j) {
        if (!MoveScanMark(vecAfter[j], nFrom, nOldTo, nDelta))
            return;
        m_vecScan.push_back(vecAfter[j]);
    }
}
