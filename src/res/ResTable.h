#pragma once

#include <cstddef>

// A read-only view of one resource table, usable in range-for.
template <class T>
struct CResTable {
    const T* pEntries = nullptr;
    std::size_t nCount = 0;

    const T* begin() const { return pEntries; }
    const T* end() const { return pEntries + nCount; }
    bool empty() const { return nCount == 0; }
    std::size_t size() const { return nCount; }
};
