// One line of the buffer: its bytes, in the loaded file's block or a block of
// its own that edits grow and shrink.

#include "textbuffer/TextLine.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <utility>

TEXTLINE::TEXTLINE(const char* pch, int nLen)
    : pchText(static_cast<char*>(CLargeBlock::Allocate(CapacityFor(nLen)))), nTextLen(nLen),
      nAllocLen(CapacityFor(nLen)), bOwnsText(true)
{
    if (nLen > 0)
        std::memcpy(pchText, pch, nLen);
}

TEXTLINE TEXTLINE::InLoadedText(char* pch, int nLen, uint32_t dwFlags)
{
    TEXTLINE line;
    line.pchText = pch;
    line.nTextLen = nLen;
    line.nAllocLen = CapacityFor(nLen);
    line.dwLineFlags = dwFlags;
    return line;
}

namespace {

// A shared block: this header, then for each line the header's address and
// the line's bytes. A line finds its header just before the bytes it
// started with.
struct SHAREDHEADER {
    size_t nLines;
    size_t nBytes;
};

void LetGoOfShared(const char* pchStart) noexcept
{
    SHAREDHEADER* pHeader;
    std::memcpy(&pHeader, pchStart - sizeof pHeader, sizeof pHeader);
    if (--pHeader->nLines == 0)
        CLargeBlock::Free(pHeader, pHeader->nBytes);
}

} // namespace

void TEXTLINE::MakeShared(const std::vector<std::string_view>& arrTexts, std::vector<TEXTLINE>& arrOut)
{
    if (arrTexts.empty())
        return;
    SHAREDHEADER* pHeader = nullptr;
    size_t nBytes = sizeof(SHAREDHEADER);
    for (std::string_view text : arrTexts)
        nBytes += sizeof pHeader + text.size();
    arrOut.reserve(arrOut.size() + arrTexts.size());
    pHeader = static_cast<SHAREDHEADER*>(CLargeBlock::Allocate(nBytes));
    *pHeader = SHAREDHEADER{arrTexts.size(), nBytes};
    char* pch = reinterpret_cast<char*>(pHeader + 1);
    for (std::string_view text : arrTexts) {
        std::memcpy(pch, &pHeader, sizeof pHeader);
        pch += sizeof pHeader;
        std::memcpy(pch, text.data(), text.size());
        TEXTLINE& line = arrOut.emplace_back();
        line.pchText = pch;
        line.nTextLen = static_cast<int>(text.size());
        line.nAllocLen = CapacityFor(line.nTextLen);
        line.bShared = true;
        pch += text.size();
    }
}

TEXTLINE::TEXTLINE(TEXTLINE&& other) noexcept
    : pchText(std::exchange(other.pchText, nullptr)), nTextLen(other.nTextLen), nAllocLen(other.nAllocLen),
      dwLineFlags(other.dwLineFlags), bOwnsText(std::exchange(other.bOwnsText, false)),
      bShared(std::exchange(other.bShared, false)), nRoomBefore(std::exchange(other.nRoomBefore, 0))
{
}

TEXTLINE& TEXTLINE::operator=(TEXTLINE&& other) noexcept
{
    if (this != &other) {
        Release();
        pchText = std::exchange(other.pchText, nullptr);
        nTextLen = other.nTextLen;
        nAllocLen = other.nAllocLen;
        dwLineFlags = other.dwLineFlags;
        bOwnsText = std::exchange(other.bOwnsText, false);
        bShared = std::exchange(other.bShared, false);
        nRoomBefore = std::exchange(other.nRoomBefore, 0);
    }
    return *this;
}

TEXTLINE::~TEXTLINE() { Release(); }

void TEXTLINE::Release() noexcept
{
    if (bOwnsText)
        CLargeBlock::Free(pchText - nRoomBefore, BlockSize());
    else if (bShared)
        LetGoOfShared(pchText - nRoomBefore);
    pchText = nullptr;
    bOwnsText = false;
    bShared = false;
    nRoomBefore = 0;
}

namespace {

void CheckGrowth(int nLen, int nAdded)
{
    if (nAdded > TEXTLINE::kMaxLength - nLen)
        throw std::length_error("line too long");
}

} // namespace

void TEXTLINE::ReplaceTail(int nAt, const char* pch, int nLen)
{
    CheckGrowth(nAt, nLen);
    const int nNewLen = nAt + nLen;
    // Loaded text has no room behind the line: the next line follows it.
    if (nNewLen > nAllocLen || !bOwnsText) {
        Rebuild(nNewLen > nAllocLen ? CapacityFor(nNewLen) : nAllocLen, nAt, pch, nLen, nTextLen);
        return;
    }
    if (nLen > 0)
        std::memmove(pchText + nAt, pch, nLen);
    GiveBackAfter(nNewLen);
}

void TEXTLINE::InsertAt(int nAt, const char* pch, int nLen)
{
    // Nothing to insert: a loaded line keeps pointing into the file's bytes.
    if (nLen == 0)
        return;
    if (bOwnsText && !FitsBefore(nAt, nLen) && KeepsRoomBefore() && nAt <= nTextLen - nAt && nLen <= kRoomToMake)
        MakeRoomBefore();
    if (FitsBefore(nAt, nLen)) {
        std::memmove(pchText - nLen, pchText, nAt);
        pchText -= nLen;
        nRoomBefore = static_cast<uint16_t>(nRoomBefore - nLen);
        if (bOwnsText)
            nAllocLen += nLen;
        std::memcpy(pchText + nAt, pch, nLen);
        nTextLen += nLen;
        return;
    }
    CheckGrowth(nTextLen, nLen);
    const int nNewLen = nTextLen + nLen;
    int nAlloc = nAllocLen;
    if (nAt + nLen > nAlloc)
        nAlloc = CapacityFor(nAt + nLen);
    if (nNewLen > nAlloc)
        nAlloc = CapacityFor(nNewLen);
    if (nAlloc != nAllocLen || !bOwnsText) {
        Rebuild(nAlloc, nAt, pch, nLen, nAt);
        return;
    }
    std::memmove(pchText + nAt + nLen, pchText + nAt, nTextLen - nAt);
    if (nLen > 0)
        std::memcpy(pchText + nAt, pch, nLen);
    nTextLen = nNewLen;
}

bool TEXTLINE::InsertAtStartFrom(char* pchFree, const char* pch, int nLen)
{
    if (bOwnsText || bShared || nLen > pchText - pchFree)
        return false;
    std::memmove(pchFree + nLen, pchText, nTextLen);
    std::memcpy(pchFree, pch, nLen);
    pchText = pchFree;
    nTextLen += nLen;
    nAllocLen = std::max(nAllocLen, CapacityFor(nTextLen));
    nRoomBefore = 0;
    return true;
}

// The line moves once, behind kRoomToMake bytes of room, its block grown
// if need be; a line too long for that stays where it is.
void TEXTLINE::MakeRoomBefore()
{
    if (nTextLen > kMaxLength - kRoomToMake || BlockSize() > size_t(kMaxLength))
        return;
    char* pBlock = pchText - nRoomBefore;
    const size_t nBlock = std::max(BlockSize(), size_t(kRoomToMake) + size_t(CapacityFor(nTextLen)));
    if (nBlock > BlockSize())
        pBlock = static_cast<char*>(CLargeBlock::Grow(pBlock, BlockSize(), nBlock));
    std::memmove(pBlock + kRoomToMake, pBlock + nRoomBefore, nTextLen);
    pchText = pBlock + kRoomToMake;
    nRoomBefore = kRoomToMake;
    nAllocLen = static_cast<int>(nBlock - kRoomToMake);
}

void TEXTLINE::MakeOwn() { Rebuild(nAllocLen, nTextLen, nullptr, 0, nTextLen); }

void TEXTLINE::MoveOut()
{
    char* pNew = static_cast<char*>(CLargeBlock::Allocate(nAllocLen));
    CLargeBlock::MoveOut(pNew, pchText, nTextLen);
    Release();
    pchText = pNew;
    bOwnsText = true;
}

void TEXTLINE::TakeBlock(char* pch)
{
    pchText = pch;
    bOwnsText = true;
    nRoomBefore = 0;
}

// A block of nAlloc bytes: the first nKeep characters, then the new ones,
// then the old characters from nTailFrom on. A mapped block of the line's
// own grows where it is: a long line is never copied whole.
void TEXTLINE::Rebuild(int nAlloc, int nKeep, const char* pch, int nLen, int nTailFrom)
{
    const int nTail = nTextLen - nTailFrom;
    if (bOwnsText && CLargeBlock::IsMapped(BlockSize())) {
        char* pBlock = static_cast<char*>(
            CLargeBlock::Grow(pchText - nRoomBefore, BlockSize(), size_t(nRoomBefore) + size_t(nAlloc)));
        pchText = pBlock + nRoomBefore;
        nAllocLen = nAlloc;
        if (nTail > 0)
            std::memmove(pchText + nKeep + nLen, pchText + nTailFrom, nTail);
        if (nLen > 0)
            std::memcpy(pchText + nKeep, pch, nLen);
        nTextLen = nKeep + nLen + nTail;
        return;
    }
    char* pNew = static_cast<char*>(CLargeBlock::Allocate(nAlloc));
    if (nKeep > 0)
        std::memcpy(pNew, pchText, nKeep);
    if (nLen > 0)
        std::memcpy(pNew + nKeep, pch, nLen);
    if (nTail > 0)
        std::memcpy(pNew + nKeep + nLen, pchText + nTailFrom, nTail);
    Release();
    pchText = pNew;
    nTextLen = nKeep + nLen + nTail;
    nAllocLen = nAlloc;
    bOwnsText = true;
}

void TEXTLINE::Erase(int nFrom, int nTo)
{
    const int nGone = nTo - nFrom;
    // A long line whose room is full moves down to its block's start once,
    // so that deleting at its start keeps moving only what comes before.
    if (bOwnsText && KeepsRoomBefore() && nFrom <= nTextLen - nTo && nRoomBefore + nGone > UINT16_MAX &&
        nGone <= UINT16_MAX) {
        char* pBlock = pchText - nRoomBefore;
        std::memmove(pBlock, pchText, nTextLen);
        nAllocLen += nRoomBefore;
        pchText = pBlock;
        nRoomBefore = 0;
    }
    if (KeepsRoomBefore() && nFrom <= nTextLen - nTo && nRoomBefore + nGone <= UINT16_MAX) {
        std::memmove(pchText + nGone, pchText, nFrom);
        pchText += nGone;
        nTextLen -= nGone;
        nRoomBefore = static_cast<uint16_t>(nRoomBefore + nGone);
        if (bOwnsText)
            nAllocLen -= nGone;
        return;
    }
    std::memmove(pchText + nFrom, pchText + nTo, nTextLen - nTo);
    GiveBackAfter(nTextLen - nGone);
}

// A megabyte or more cut from the end of a line lies in a mapped block:
// its pages are given back, the block keeps its size.
void TEXTLINE::GiveBackAfter(int nNewLen)
{
    const int nOldLen = nTextLen;
    nTextLen = nNewLen;
    if (nOldLen > nNewLen)
        CLargeBlock::Discard(pchText + nNewLen, static_cast<size_t>(nOldLen - nNewLen));
}
