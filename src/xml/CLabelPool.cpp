#include "xml/CLabelPool.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <stdexcept>
#include <utility>

CLabelPool::LABELREF CLabelPool::Add(std::string_view strLabel)
{
    const size_t nLength = strLabel.size();
    if (nLength == 0)
        return {0, 0};
    const std::less_equal<const char*> notAfter;
    if (m_pCurrent && notAfter(m_pCurrent, strLabel.data()) &&
        notAfter(strLabel.data() + nLength, m_pCurrent + m_nUsed))
        return {m_nCurrent << BLOCK_BITS | static_cast<uint32_t>(strLabel.data() - m_pCurrent),
                static_cast<uint32_t>(nLength)};
    if (nLength > MAX_RECENT_LENGTH)
        return Copy(strLabel);
    if (m_vecRecent.empty())
        m_vecRecent.assign(size_t(1) << RECENT_BITS, LABELREF{0, 0});
    LABELREF& recent = m_vecRecent[std::hash<std::string_view>()(strLabel) & ((size_t(1) << RECENT_BITS) - 1)];
    if (recent.nLength != nLength || Get(recent) != strLabel)
        recent = Copy(strLabel);
    return recent;
}

CLabelPool::LABELREF CLabelPool::Copy(std::string_view strLabel)
{
    const size_t nLength = strLabel.size();
    uint32_t nPos;
    if (nLength > BLOCK_SIZE) {
        // A label longer than a block (a huge attribute value) gets its own.
        nPos = NewBlock(nLength) << BLOCK_BITS;
    } else {
        if (BLOCK_SIZE - m_nUsed < nLength) {
            m_nCurrent = NewBlock(BLOCK_SIZE);
            m_pCurrent = m_vecBlocks[m_nCurrent].get();
            m_nUsed = 0;
        }
        nPos = m_nCurrent << BLOCK_BITS | static_cast<uint32_t>(m_nUsed);
        m_nUsed += nLength;
    }
    std::memcpy(m_vecBlocks[nPos >> BLOCK_BITS].get() + (nPos & OFFSET_MASK), strLabel.data(), nLength);
    return {nPos, static_cast<uint32_t>(nLength)};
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
    m_vecRecent.assign(m_vecRecent.size(), LABELREF{0, 0}); // their bytes are about to change
    m_nCurrent = 0;
    m_pCurrent = nullptr;
    m_nUsed = BLOCK_SIZE;
}

uint32_t CLabelPool::NewBlock(size_t nSize)
{
    if (m_vecBlocks.size() == MAX_BLOCKS)
        throw std::length_error("the element tree's labels exceed 4 GiB");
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
