#include "xml/CLabelPool.h"

#include <cstring>
#include <stdexcept>

CLabelPool::LABELREF CLabelPool::Add(std::string_view strLabel)
{
    const size_t nLength = strLabel.size();
    if (nLength == 0)
        return {};
    uint32_t nPos;
    if (nLength > BLOCK_SIZE) {
        // A label longer than a block (a huge attribute value) gets its own.
        nPos = NewBlock(nLength) << BLOCK_BITS;
    } else {
        if (BLOCK_SIZE - m_nUsed < nLength) {
            m_nCurrent = NewBlock(BLOCK_SIZE);
            m_nUsed = 0;
        }
        nPos = m_nCurrent << BLOCK_BITS | static_cast<uint32_t>(m_nUsed);
        m_nUsed += nLength;
    }
    std::memcpy(m_vecBlocks[nPos >> BLOCK_BITS].get() + (nPos & OFFSET_MASK), strLabel.data(), nLength);
    return {nPos, static_cast<uint32_t>(nLength)};
}

void CLabelPool::Clear()
{
    m_vecBlocks.clear();
    m_nCurrent = 0;
    m_nUsed = BLOCK_SIZE;
}

uint32_t CLabelPool::NewBlock(size_t nSize)
{
    if (m_vecBlocks.size() == MAX_BLOCKS)
        throw std::length_error("the element tree's labels exceed 4 GiB");
    m_vecBlocks.push_back(std::make_unique<char[]>(nSize));
    return static_cast<uint32_t>(m_vecBlocks.size() - 1);
}
