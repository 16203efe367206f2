#pragma once

#include "textbuffer/LargeBlock.h"

#include <cstdint>
#include <map>
#include <vector>

// A value for each line in two bytes: a million lines cost 2 MB, on huge
// pages so that sizing it for a big file does not stall. Values of
// 0xFFFF or more, rare (a line tens of thousands of columns wide), are kept
// aside by line.
class CCompactLineValues {
public:
    int Size() const { return static_cast<int>(m_vecValues.size()); }
    uint32_t Get(int i) const
    {
        const uint16_t nValue = m_vecValues[i];
        return nValue != ASIDE ? nValue : m_mapAside.find(i)->second;
    }
    void Set(int i, uint32_t nValue);
    void Assign(int nCount, uint32_t nValue);
    // Gives the memory back.
    void Clear();
    // nCount lines of nValue come before line nAt.
    void Insert(int nAt, int nCount, uint32_t nValue);
    // Lines [nFirst, nLast) go.
    void Erase(int nFirst, int nLast);

private:
    static constexpr uint16_t ASIDE = 0xFFFF;

    void ShiftAside(int nFrom, int nDelta);

    std::vector<uint16_t, CLargeAllocator<uint16_t>> m_vecValues;
    std::map<int, uint32_t> m_mapAside;
};
