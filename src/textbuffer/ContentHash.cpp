// The fast hash that tells whether a file's bytes are still the ones recorded.

#include "textbuffer/ContentHash.h"

#include <cstring>

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr size_t kStripe = 32;

// nBits must lie between 1 and 63: at 0 the right shift would be by 64, which is undefined for a
// 64-bit value.
uint64_t RotateLeft(uint64_t n, int nBits) { return (n << nBits) | (n >> (64 - nBits)); }

// Little-endian on every machine, so that a value means the same everywhere.
uint64_t LoadWord(const unsigned char* p)
{
    uint64_t n = 0;
    // Copied rather than read through a cast pointer, because p may have any alignment.
    std::memcpy(&n, p, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    n = __builtin_bswap64(n);
#endif
    return n;
}

uint64_t Round(uint64_t nLane, uint64_t nWord)
{
    return RotateLeft(nLane + nWord * kPrime2, 31) * kPrime1;
}

} // namespace

void CContentHash::AddStripe(const unsigned char* p)
{
    for (int i = 0; i < 4; ++i)
        m_arrLanes[i] = Round(m_arrLanes[i], LoadWord(p + 8 * i));
}

void CContentHash::Add(const void* pData, size_t nLen)
{
    const auto* p = static_cast<const unsigned char*>(pData);
    m_nTotal += nLen;
    if (m_nTail > 0) {
        // Tops up a stripe left unfinished by an earlier call. With 20 bytes held and 50 added, 12
        // complete the stripe, the loop below takes 32 more and the last 6 become the new tail.
        const size_t nTake = nLen < kStripe - m_nTail ? nLen : kStripe - m_nTail;
        std::memcpy(m_arrTail + m_nTail, p, nTake);
        m_nTail += nTake;
        p += nTake;
        nLen -= nTake;
        // Without this return the code below would set m_nTail to 0 and lose the bytes held so
        // far.
        if (m_nTail < kStripe)
            return;
        AddStripe(m_arrTail);
        m_nTail = 0;
    }
    for (; nLen >= kStripe; p += kStripe, nLen -= kStripe)
        AddStripe(p);
    std::memcpy(m_arrTail, p, nLen);
    m_nTail = nLen;
}

uint64_t CContentHash::Value() const
{
    // Works on a copy of the state, so more bytes may be added after a value is read.
    uint64_t h = RotateLeft(m_arrLanes[0], 1) + RotateLeft(m_arrLanes[1], 7) + RotateLeft(m_arrLanes[2], 12) +
                 RotateLeft(m_arrLanes[3], 18);
    h ^= m_nTotal * kPrime1;
    size_t i = 0;
    // A tail of 21 bytes goes in as two words, then five single bytes.
    for (; i + 8 <= m_nTail; i += 8)
        h = RotateLeft(h ^ Round(0, LoadWord(m_arrTail + i)), 27) * kPrime1 + kPrime2;
    for (; i < m_nTail; ++i)
        h = RotateLeft(h ^ (m_arrTail[i] * kPrime2), 11) * kPrime1;
    // Multiplication carries bits upward only; these shifts bring high bits back down, which
    // matters to a caller that keeps just the low half.
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime1;
    h ^= h >> 32;
    return h;
}

uint64_t CContentHash::Of(const void* pData, size_t nLen)
{
    CContentHash hash;
    hash.Add(pData, nLen);
    return hash.Value();
}
