// The element depth of each line, as the last parse recorded it.

#include "xml/CLineDepthMap.h"

#include <algorithm>
#include <iterator>

// A line without a tag still returns true, with nDepth -1; false leaves nDepth unchanged.
bool CLineDepthMap::Lookup(int nLine, int& nDepth) const
{
    if (nLine < 1 || nLine > GetCount())
        return false;
    nDepth = m_arrDepth[nLine - 1];
    return true;
}

void CLineDepthMap::SetAt(int nLine, int nDepth)
{
    if (nLine < 1)
        return;
    // Skipped lines get -1: with 3 lines held, SetAt(6, 2) leaves 4 and 5 untagged.
    if (nLine > GetCount())
        m_arrDepth.resize(nLine, -1);
    m_arrDepth[nLine - 1] = static_cast<int16_t>(nDepth);
}

void CLineDepthMap::MarkNoTags(int nLines)
{
    if (nLines > GetCount())
        m_arrDepth.resize(nLines);
    std::fill_n(m_arrDepth.begin(), std::max(nLines, 0), -1);
}

void CLineDepthMap::TakeParse(CLineDepthMap&& parsed)
{
    if (m_arrDepth.size() > parsed.m_arrDepth.size())
        std::copy(m_arrDepth.begin() + parsed.m_arrDepth.size(), m_arrDepth.end(), std::back_inserter(parsed.m_arrDepth));
    m_arrDepth.swap(parsed.m_arrDepth);
}
