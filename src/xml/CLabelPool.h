#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Keeps many short strings back to back in large blocks, so that millions
// of labels cost their bytes and not a heap block each. Strings are only
// added; Clear drops them all.
class CLabelPool {
public:
    struct LABELREF {
        uint32_t nPos = 0; // block index << BLOCK_BITS | offset in the block
        uint32_t nLength = 0;
    };

    LABELREF Add(std::string_view strLabel);
    std::string_view Get(LABELREF ref) const
    {
        return {m_vecBlocks[ref.nPos >> BLOCK_BITS].get() + (ref.nPos & OFFSET_MASK), ref.nLength};
    }
    void Clear();

private:
    static constexpr unsigned BLOCK_BITS = 20;
    static constexpr size_t BLOCK_SIZE = size_t(1) << BLOCK_BITS;
    static constexpr uint32_t OFFSET_MASK = BLOCK_SIZE - 1;
    static constexpr size_t MAX_BLOCKS = size_t(1) << (32 - BLOCK_BITS);

    uint32_t NewBlock(size_t nSize);

    std::vector<std::unique_ptr<char[]>> m_vecBlocks;
    uint32_t m_nCurrent = 0; // block that short labels go to
    size_t m_nUsed = BLOCK_SIZE; // bytes used in it; full before the first
};
