#include "textbuffer/ContentHash.h"

#include <cstring>

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

uint64_t RotateLeft(uint64_t n, int nBits) { return (n << nBits) | (n >> (64 - nBits)); }

uint64_t LoadWord(const unsigned char* p)
{
    uint64_t n = 0;
    for (int i = 7; i >= 0; --i)
        n = (n << 8) | p[i];
    return n;
}

} // namespace

void CContentHash::AddWord(uint64_t nWord)
{
    m_nState ^= RotateLeft(nWord * kPrime2, 31) * kPrime1;
    m_nState = RotateLeft(m_nState, 27) * kPrime1 + kPrime2;
}

void CContentHash::Add(const void* pData, size_t nLen)
{
    const auto* p = static_cast<const unsigned char*>(pData);
    m_nTotal += nLen;
    if (m_nTail > 0) {
        const size_t nTake = nLen < 8 - m_nTail ? nLen : 8 - m_nTail;
        std::memcpy(m_arrTail + m_nTail, p, nTake);
        m_nTail += nTake;
        p += nTake;
        nLen -= nTake;
        if (m_nTail < 8)
            return;
        AddWord(LoadWord(m_arrTail));
        m_nTail = 0;
    }
    for (; nLen >= 8; p += 8, nLen -= 8)
        AddWord(LoadWord(p));
    std::memcpy(m_arrTail, p, nLen);
    m_nTail = nLen;
}

uint64_t CContentHash::Value() const
{
    uint64_t h = m_nState ^ (m_nTotal * kPrime1);
    for (size_t i = 0; i < m_nTail; ++i)
        h = RotateLeft(h ^ (m_arrTail[i] * kPrime2), 11) * kPrime1;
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
