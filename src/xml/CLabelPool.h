#pragma once

#include "textbuffer/LargeBlock.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Keeps many short strings back to back in large blocks, so that millions
// of labels cost their bytes and not a heap block each. A string is found
// by its position alone (4 bytes): its length is written before its bytes.
// A short string equal to one added before that a fixed table of recent
// strings still knows (the same element name or attribute on many
// elements) shares that one's bytes. Strings are only added; Clear drops
// them all but keeps the blocks for the next strings, as many as the
// dropped ones filled.
class CLabelPool {
public:
    // Positions are below 2^31 and the same for equal strings only when
    // shared; the empty string has a position of its own.
    static constexpr uint32_t EMPTY = 0x7FFFFFFF;
    static constexpr size_t MAX_LENGTH = (size_t(1) << 28) - 1;

    uint32_t Add(std::string_view strLabel);
    // Adds a string without looking for an equal one.
    uint32_t AddNew(std::string_view strLabel);
    // Starts reading where Add will look for a string equal to strLabel, so
    // that the lookups of several strings overlap.
    void Prefetch(std::string_view strLabel) const;
    std::string_view Get(uint32_t nPos) const
    {
        if (nPos == EMPTY)
            return {};
        const auto* p = reinterpret_cast<const unsigned char*>(m_vecBlocks[nPos >> BLOCK_BITS].get() +
                                                               (nPos & OFFSET_MASK));
        size_t nLength = 0;
        for (unsigned nShift = 0;; nShift += 7) {
            nLength |= size_t(*p & 0x7F) << nShift;
            if (!(*p++ & 0x80))
                break;
        }
        return {reinterpret_cast<const char*>(p), nLength};
    }
    void Clear();
    // Bytes the blocks in use hold.
    size_t GetMemorySize() const;

private:
    // Two megabytes: one huge page each.
    static constexpr unsigned BLOCK_BITS = 21;
    static constexpr size_t BLOCK_SIZE = size_t(1) << BLOCK_BITS;
    static constexpr uint32_t OFFSET_MASK = BLOCK_SIZE - 1;
    static constexpr size_t MAX_BLOCKS = size_t(1) << (31 - BLOCK_BITS);

    struct BlockDeleter {
        size_t nSize;
        void operator()(char* p) const noexcept { CLargeBlock::Free(p, nSize); }
    };
    using Block = std::unique_ptr<char[], BlockDeleter>;

    // Recent short strings by hash: a fixed cost however big the document.
    static constexpr unsigned RECENT_BITS = 16;
    static constexpr size_t MAX_RECENT_LENGTH = 48;
    static constexpr size_t RECENT_MASK = (size_t(1) << RECENT_BITS) - 1;

    uint32_t NewBlock(size_t nSize);
    uint32_t Copy(std::string_view strLabel);

    std::vector<Block> m_vecBlocks;
    std::vector<bool> m_vecOwnBlock; // true: a long label's block of its own size
    std::vector<Block> m_vecSpare; // full-size blocks to reuse
    uint32_t m_nCurrent = 0; // block that short labels go to
    size_t m_nUsed = BLOCK_SIZE; // bytes used in it; full before the first
    // A recent string's position, with its length and more bits of its hash,
    // so that the pool's bytes are read only for a likely match.
    struct RECENT {
        uint32_t nPos;
        uint16_t nLength;
        uint16_t nCheck;
    };
    std::vector<RECENT> m_vecRecent; // empty until the first short string
};
