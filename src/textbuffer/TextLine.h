#pragma once

#include "textbuffer/LargeBlock.h"

#include <cstdint>
#include <string_view>
#include <vector>

// One line of text, without line-end characters.
//
// A line made by an edit owns a block (a CLargeBlock, so that a long line
// grows by remapping) with room for nAllocLen bytes. A line made by
// loading a file points into the file's bytes, which the buffer keeps alive,
// until it first grows; then it gets a block of its own. Lines inserted
// together share one block in the same way, which goes when the last of
// them lets go of it. nAllocLen follows the same capacity rule every way, so
// all kinds behave alike: a line of n characters has room for
// (n / 16 + 1) * 16, and blocks never shrink.
struct TEXTLINE {
    // The longest line whose capacity still fits an int.
    static constexpr int kMaxLength = 0x7fffffef;
    static int CapacityFor(int nLen) { return (nLen / 16 + 1) * 16; }

    TEXTLINE() = default;
    TEXTLINE(const char* pch, int nLen);
    static TEXTLINE InLoadedText(char* pch, int nLen, uint32_t dwFlags = 0);
    // Appends lines holding arrTexts, all in one shared block: a big
    // insertion allocates once instead of once per line.
    static void MakeShared(const std::vector<std::string_view>& arrTexts, std::vector<TEXTLINE>& arrOut);

    TEXTLINE(TEXTLINE&& other) noexcept;
    TEXTLINE& operator=(TEXTLINE&& other) noexcept;
    TEXTLINE(const TEXTLINE&) = delete;
    TEXTLINE& operator=(const TEXTLINE&) = delete;
    ~TEXTLINE();

    // Each of these changes the line completely or not at all: a new block is
    // made before the old one is let go. Growing beyond kMaxLength throws
    // std::length_error. Blocks grow as if the characters behind the change
    // were cut off first and appended again afterwards.
    void Append(const char* pch, int nLen) { ReplaceTail(nTextLen, pch, nLen); }
    // Cuts the line at nAt and appends nLen characters.
    void ReplaceTail(int nAt, const char* pch, int nLen);
    // Inserts nLen characters before character nAt.
    void InsertAt(int nAt, const char* pch, int nLen);
    // A loaded line only: the file's bytes from pchFree up to the line's
    // text belong to no line. Inserts nLen characters at the line's start,
    // with its text moved down to pchFree behind them, so that the free
    // bytes gather after the line for the next one: a pass that re-indents
    // every line in order keeps nearly all of them in the file's bytes.
    // Inserting nothing just moves the text down. False, changing nothing,
    // when the characters do not fit there.
    bool InsertAtStartFrom(char* pchFree, const char* pch, int nLen);
    // Whether InsertAt puts these characters into the room before the line,
    // moving only the characters before nAt: no block is needed.
    bool FitsBefore(int nAt, int nLen) const
    {
        return KeepsRoomBefore() && nLen <= nRoomBefore && nAt <= nTextLen - nAt;
    }
    // Copies a line that points into other bytes into a block of its own.
    void MakeOwn();
    // The same for a long line whose bytes are part of a mapped block that
    // no other line uses: their pages are given back as they are copied.
    void MoveOut();
    // A line that points into other bytes takes the block of nAllocLen
    // bytes at pch, which holds its characters, as its own.
    void TakeBlock(char* pch);
    void Truncate(int nLen) { nTextLen = nLen; }
    // Removes characters [nFrom, nTo).
    void Erase(int nFrom, int nTo);

    char* pchText = nullptr;
    int nTextLen = 0;
    int nAllocLen = 0;
    uint32_t dwLineFlags = 0;
    bool bOwnsText = false;
    // Points into a block shared with other lines (bOwnsText is false).
    bool bShared = false;
    // Bytes just before pchText that once held characters of the line and
    // were erased (see KeepsRoomBefore). Inserting near the line's start
    // takes them back, so re-indenting a loaded line mostly allocates
    // nothing and typing at the start of a long line moves only what is
    // typed. A line's own block starts this many bytes before pchText, and
    // nAllocLen counts from pchText.
    uint16_t nRoomBefore = 0;

private:
    // Room a long line of its own makes before itself when it is typed at
    // near its start and has none left.
    static constexpr int kRoomToMake = 32 << 10;

    // Loaded and shared lines, and long lines of their own, keep room
    // before them: an edit near the start moves the characters before it,
    // not the rest of the line. Short lines of their own keep their block
    // as it is.
    bool KeepsRoomBefore() const { return !bOwnsText || CLargeBlock::IsMapped(BlockSize()); }
    size_t BlockSize() const { return size_t(nRoomBefore) + size_t(nAllocLen); }
    void MakeRoomBefore();
    // Shortens the line to nNewLen characters.
    void GiveBackAfter(int nNewLen);
    void Rebuild(int nAlloc, int nKeep, const char* pch, int nLen, int nTailFrom);
    void Release() noexcept;
};

using TextLineTable = std::vector<TEXTLINE, CLargeAllocator<TEXTLINE>>;
