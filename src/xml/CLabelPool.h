#pragma once

#include "textbuffer/LargeBlock.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Keeps many short strings back to back in large blocks, so that millions
// of labels cost their bytes and not a heap block each. A string that lies
// in the block being filled (a part of a label just added) is not copied
// again but shared, and so is a short string equal to one added before
// that a fixed table of recent strings still knows (the same element name
// or attribute on many elements). Strings are only
// added; Clear drops them all but keeps the blocks for the next strings,
// as many as the dropped ones filled.
class CLabelPool {
public:
    struct LABELREF {
        uint32_t nPos; // block index << BLOCK_BITS | offset in the block
        uint32_t nLength;
    };

    LABELREF Add(std::string_view strLabel);
    std::string_view Get(LABELREF ref) const
    {
        return {m_vecBlocks[ref.nPos >> BLOCK_BITS].get() + (ref.nPos & OFFSET_MASK), ref.nLength};
    }
    void Clear();

private:
    // Two megabytes: one huge page each.
    static constexpr unsigned BLOCK_BITS = 21;
    static constexpr size_t BLOCK_SIZE = size_t(1) << BLOCK_BITS;
    static constexpr uint32_t OFFSET_MASK = BLOCK_SIZE - 1;
    static constexpr size_t MAX_BLOCKS = size_t(1) << (32 - BLOCK_BITS);

    struct BlockDeleter {
        size_t nSize;
        void operator()(char* p) const noexcept { CLargeBlock::Free(p, nSize); }
    };
    using Block = std::unique_ptr<char[], BlockDeleter>;

    // Recent short strings by hash: a fixed cost however big the document.
    static constexpr unsigned RECENT_BITS = 16;
    static constexpr size_t MAX_RECENT_LENGTH = 48;

    uint32_t NewBlock(size_t nSize);
    LABELREF Copy(std::string_view strLabel);

    std::vector<Block> m_vecBlocks;
    std::vector<bool> m_vecOwnBlock; // true: a long label's block of its own size
    std::vector<Block> m_vecSpare; // full-size blocks to reuse
    uint32_t m_nCurrent = 0; // block that short labels go to
    const char* m_pCurrent = nullptr; // its bytes; null before the first
    size_t m_nUsed = BLOCK_SIZE; // bytes used in it; full before the first
    std::vector<LABELREF> m_vecRecent; // empty until the first short string
};
