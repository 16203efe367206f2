// Short strings kept back to back in large blocks.

#include "xml/CLabelPool.h"

#include "xml/ShortBytes.h"

#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// Seven bits a byte, low bits first; the high bit says another follows.
size_t LengthBytes(size_t nLength)
{
    size_t nBytes = 1;
    while (nLength >>= 7)
        ++nBytes;
    return nBytes;
}

// A short string's hash, a word at a time: the general hash costs more than
// the lookup it serves. Low bits pick the table entry, high bits check it.
uint64_t HashShort(std::string_view str)
{
    constexpr uint64_t MULTIPLIER = 0x9E3779B97F4A7C15;
    const char* p = str.data();
    size_t n = str.size();
    uint64_t nHash = n * MULTIPLIER;
    if (n >= 8) {
        for (; n > 8; p += 8, n -= 8)
            nHash = (nHash ^ LoadUnaligned<uint64_t>(p)) * MULTIPLIER;
        nHash ^= LoadUnaligned<uint64_t>(p + n - 8); // the last eight bytes, overlapping
    } else if (n >= 4) {
        nHash ^= LoadUnaligned<uint32_t>(p) | uint64_t(LoadUnaligned<uint32_t>(p + n - 4)) << 32;
    } else {
        nHash ^= uint64_t(static_cast<unsigned char>(p[0])) | uint64_t(static_cast<unsigned char>(p[n / 2])) << 8 |
                 uint64_t(static_cast<unsigned char>(p[n - 1])) << 16;
    }
    // Every bit of the input reaches the low bits too.
    nHash ^= nHash >> 33;
    nHash *= 0xFF51AFD7ED558CCD;
    nHash ^= nHash >> 33;
    nHash *= 0xC4CEB9FE1A85EC53;
    return nHash ^ nHash >> 33;
}

} // namespace

uint32_t CLabelPool::Add(std::string_view strLabel)
{
    const size_t nLength = strLabel.size();
    if (nLength == 0 || nLength > MAX_RECENT_LENGTH)
        return AddNew(strLabel);
    if (m_vecRecent.empty())
        m_vecRecent.assign(size_t(1) << RECENT_BITS, RECENT{EMPTY, 0, 0});
    const uint64_t nHash = HashShort(strLabel);
    RECENT& recent = m_vecRecent[nHash & RECENT_MASK];
    const auto nCheck = static_cast<uint16_t>(nHash >> 48);
    if (recent.nLength != nLength || recent.nCheck != nCheck || Get(recent.nPos) != strLabel)
        recent = {Copy(strLabel), static_cast<uint16_t>(nLength), nCheck};
    return recent.nPos;
}

uint32_t CLabelPool::AddNew(std::string_view strLabel)
{
    if (strLabel.empty())
        return EMPTY;
    if (strLabel.size() > MAX_LENGTH)
        throw std::length_error("label too long");
    return Copy(strLabel);
}

void CLabelPool::Prefetch(std::string_view strLabel) const
{
    if (!strLabel.empty() && strLabel.size() <= MAX_RECENT_LENGTH && !m_vecRecent.empty())
        __builtin_prefetch(&m_vecRecent[HashShort(strLabel) & RECENT_MASK]);
}

uint32_t CLabelPool::Copy(std::string_view strLabel)
{
    const size_t nLength = strLabel.size();
    const size_t nStored = LengthBytes(nLength) + nLength;
    uint32_t nPos;
    if (nStored > BLOCK_SIZE) {
        // A label longer than a block (a huge attribute value) gets its own.
        nPos = NewBlock(nStored) << BLOCK_BITS;
    } else {
        if (BLOCK_SIZE - m_nUsed < nStored) {
            m_nCurrent = NewBlock(BLOCK_SIZE);
            m_nUsed = 0;
        }
        nPos = m_nCurrent << BLOCK_BITS | static_cast<uint32_t>(m_nUsed);
        m_nUsed += nStored;
    }
    auto* p = reinterpret_cast<unsigned char*>(m_vecBlocks[nPos >> BLOCK_BITS].get() + (nPos & OFFSET_MASK));
    size_t nRest = nLength;
    for (; nRest >= 0x80; nRest >>= 7)
        *p++ = static_cast<unsigned char>(nRest | 0x80);
    *p++ = static_cast<unsigned char>(nRest);
    std::memcpy(p, strLabel.data(), nLength);
    return nPos;
}

// Filling fresh memory costs a page fault per page; a parse that follows
// another reuses its blocks instead.
void CLabelPool::Clear()
{
    m_vecSpare.clear();
    for (size_t i = 0; i < m_vecBlocks.size(); ++i) {
        if (!m_vecOwnBlock[i])
            m_vecSpare.push_back(std::move(m_vecBlocks[i]));
    }
    m_vecBlocks.clear();
    m_vecOwnBlock.clear();
    m_vecRecent.assign(m_vecRecent.size(), RECENT{EMPTY, 0, 0}); // their bytes are about to change
    m_nCurrent = 0;
    m_nUsed = BLOCK_SIZE;
}

size_t CLabelPool::GetMemorySize() const
{
    size_t nSize = m_vecRecent.size() * sizeof(RECENT);
    for (const Block& block : m_vecBlocks)
        nSize += block.get_deleter().nSize;
    return nSize;
}

uint32_t CLabelPool::NewBlock(size_t nSize)
{
    if (m_vecBlocks.size() == MAX_BLOCKS)
        throw std::length_error("the element tree's labels exceed 2 GiB");
    const bool bOwn = nSize != BLOCK_SIZE;
    if (!bOwn && !m_vecSpare.empty()) {
        m_vecBlocks.push_back(std::move(m_vecSpare.back()));
        m_vecSpare.pop_back();
    } else {
        // Not zeroed: only written bytes are read.
        m_vecBlocks.emplace_back(static_cast<char*>(CLargeBlock::Allocate(nSize)), BlockDeleter{nSize});
    }
    m_vecOwnBlock.push_back(bOwn);
    return static_cast<uint32_t>(m_vecBlocks.size() - 1);
}
