#pragma once

#include <cstddef>
#include <cstdint>

// A fast 64-bit hash of a byte stream, fed in pieces of any size (the value
// does not depend on where the pieces end): it tells whether a file's bytes
// are still those recorded and guards each record of a recovery journal.
// Four independent lanes keep the processor busy. Not meant to resist a
// deliberate collision.
class CContentHash {
public:
    void Add(const void* pData, size_t nLen);
    uint64_t Value() const;

    static uint64_t Of(const void* pData, size_t nLen);

private:
    void AddStripe(const unsigned char* p);

    uint64_t m_arrLanes[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                              0x082EFA98EC4E6C89ull};
    uint64_t m_nTotal = 0;
    unsigned char m_arrTail[32] = {};
    size_t m_nTail = 0;
};
