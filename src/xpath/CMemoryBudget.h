#pragma once

#include <cstddef>

// Whether libxml2's document tree of a text fits in memory. The tree takes
// about TREE_BYTES_PER_TEXT_BYTE bytes per byte of text (measured with
// xmllint on generated documents: 1 GB of tree for 100 MB of text); it
// fits when that is at most a quarter of the memory the system has
// available, which leaves room for the rest of the program and the system.
class CMemoryBudget {
public:
    static constexpr size_t TREE_BYTES_PER_TEXT_BYTE = 11;

    // The budget from the memory available now (/proc/meminfo).
    CMemoryBudget();
    // A budget of its own size, for tests.
    explicit CMemoryBudget(size_t nBytes) : m_nBytes(nBytes) {}

    size_t Bytes() const { return m_nBytes; }
    static size_t TreeBytes(size_t nTextBytes) { return nTextBytes * TREE_BYTES_PER_TEXT_BYTE; }
    bool TreeFits(size_t nTextBytes) const { return TreeBytes(nTextBytes) <= m_nBytes; }

private:
    static size_t AvailableBytes();

    size_t m_nBytes;
};
