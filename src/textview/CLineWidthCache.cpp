#include "textview/CLineWidthCache.h"

#include <algorithm>

void CLineWidthCache::Allocate(int nLines)
{
    m_vecWidths.assign(std::max(nLines, 0), -1);
    m_mapLinesPerWidth.clear();
    m_vecUnmeasured.clear();
    m_bAllUnmeasured = true;
    m_bAllocated = true;
}

void CLineWidthCache::Free()
{
    std::vector<int>().swap(m_vecWidths);
    m_mapLinesPerWidth.clear();
    m_vecUnmeasured.clear();
    m_bAllUnmeasured = false;
    m_bAllocated = false;
}

void CLineWidthCache::Count(int nWidth, int nDelta)
{
    auto it = m_mapLinesPerWidth.emplace(nWidth, 0).first;
    it->second += nDelta;
    if (it->second == 0)
        m_mapLinesPerWidth.erase(it);
}

int CLineWidthCache::Width(int i, const Measure& measure)
{
    int& nWidth = m_vecWidths[i];
    if (nWidth < 0) {
        nWidth = measure(i);
        Count(nWidth, +1);
    }
    return nWidth;
}

int CLineWidthCache::Widest(const Measure& measure)
{
    if (m_bAllUnmeasured) {
        for (int i = 0; i < Size(); ++i)
            Width(i, measure);
        m_bAllUnmeasured = false;
    } else {
        for (int i : m_vecUnmeasured)
            Width(i, measure);
    }
    m_vecUnmeasured.clear();
    return m_mapLinesPerWidth.empty() ? 0 : m_mapLinesPerWidth.rbegin()->first;
}

void CLineWidthCache::Forget(int nLine)
{
    if (nLine < 0 || nLine >= Size())
        return;
    int& nWidth = m_vecWidths[nLine];
    if (nWidth >= 0) {
        Count(nWidth, -1);
        nWidth = -1;
    }
    if (!m_bAllUnmeasured)
        m_vecUnmeasured.push_back(nLine);
}

void CLineWidthCache::Resize(int nLines, int nLine)
{
    nLine = std::clamp(nLine, 0, std::max(Size() - 1, 0));
    const int nDelta = nLines - Size();
    if (nDelta > 0) {
        m_vecWidths.insert(m_vecWidths.begin() + std::min(nLine + 1, Size()), nDelta, -1);
        for (int& i : m_vecUnmeasured)
            if (i > nLine)
                i += nDelta;
        for (int i = nLine + 1; i <= nLine + nDelta && !m_bAllUnmeasured; ++i)
            m_vecUnmeasured.push_back(i);
    } else if (nDelta < 0) {
        const int nFirst = std::min(nLine + 1, Size());
        const int nLast = std::min(nFirst - nDelta, Size());
        for (int i = nFirst; i < nLast; ++i)
            if (m_vecWidths[i] >= 0)
                Count(m_vecWidths[i], -1);
        m_vecWidths.erase(m_vecWidths.begin() + nFirst, m_vecWidths.begin() + nLast);
        std::vector<int> vecKept;
        for (int i : m_vecUnmeasured) {
            if (i < nFirst)
                vecKept.push_back(i);
            else if (i >= nLast)
                vecKept.push_back(i - (nLast - nFirst));
        }
        m_vecUnmeasured.swap(vecKept);
    }
    Forget(nLine);
}
