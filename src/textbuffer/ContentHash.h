#pragma once

#include <cstddef>
#include <cstdint>

// A fast 64-bit hash of a byte stream, fed in pieces of any size: it tells
// whether a file's bytes are still those recorded and guards each record of
// a recovery journal. Not meant to resist a deliberate collision.
class CContentHash {
public:
    void Add(const void* pData, size_t nLen);
    uint64_t Value() const;

    static uint64_t Of(const void* pData, size_t nLen);

private:
    void AddWord(uint64_t nWord);

    uint64_t m_nState = 0x9E3779B97F4A7C15ull;
    uint64_t m_nTotal = 0;
    unsigned char m_arrTail[8] = {};
    size_t m_nTail = 0;
};
