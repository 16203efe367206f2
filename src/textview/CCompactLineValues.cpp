// A two-byte value for each line, with the rare larger ones kept aside.

#include "textview/CCompactLineValues.h"

#include <algorithm>

// m_mapAside holds an entry for exactly those lines whose two-byte slot is ASIDE, and Get relies
// on it by using the found entry unchecked. With 70000 the slot becomes 0xFFFF and the map keeps
// 70000; 0xFFFF itself goes aside too.
void CCompactLineValues::Set(int i, uint32_t nValue)
{
    if (nValue >= ASIDE)
        m_mapAside[i] = nValue;
    else if (m_vecValues[i] == ASIDE)
        m_mapAside.erase(i);
    m_vecValues[i] = static_cast<uint16_t>(std::min<uint32_t>(nValue, ASIDE));
}

void CCompactLineValues::Assign(int nCount, uint32_t nValue)
{
    m_vecValues.assign(std::max(nCount, 0), 0);
    m_mapAside.clear();
    for (int i = 0; i < nCount && nValue; ++i)
        Set(i, nValue);
}

void CCompactLineValues::Clear()
{
    // Swapping with an empty temporary releases the capacity, which clear() would keep.
    decltype(m_vecValues)().swap(m_vecValues);
    m_mapAside.clear();
}

void CCompactLineValues::Insert(int nAt, int nCount, uint32_t nValue)
{
    // Entries aside move first, so that those Set adds for the new lines are not shifted as well.
    ShiftAside(nAt, nCount);
    m_vecValues.insert(m_vecValues.begin() + nAt, nCount, 0);
    for (int i = nAt; i < nAt + nCount && nValue; ++i)
        Set(i, nValue);
}

void CCompactLineValues::Erase(int nFirst, int nLast)
{
    m_mapAside.erase(m_mapAside.lower_bound(nFirst), m_mapAside.lower_bound(nLast));
    ShiftAside(nLast, nFirst - nLast);
    m_vecValues.erase(m_vecValues.begin() + nFirst, m_vecValues.begin() + nLast);
}

// Lines from nFrom on move by nDelta; their entries aside follow.
void CCompactLineValues::ShiftAside(int nFrom, int nDelta)
{
    const auto itFrom = m_mapAside.lower_bound(nFrom);
    if (itFrom == m_mapAside.end() || nDelta == 0)
        return;
    // Map keys cannot be changed in place, so the moved entries are rebuilt here, still in order.
    std::map<int, uint32_t> mapMoved;
    for (auto it = itFrom; it != m_mapAside.end(); ++it)
        mapMoved.emplace_hint(mapMoved.end(), it->first + nDelta, it->second);
    m_mapAside.erase(itFrom, m_mapAside.end());
    m_mapAside.insert(mapMoved.begin(), mapMoved.end());
}
