// Big blocks of memory on huge pages, for loaded files and long lines.

#include "textbuffer/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// nStep need not be a power of two. The sum wraps for n near the top of size_t, so Allocate and
// Grow refuse such sizes first.
size_t RoundUp(size_t n, size_t nStep) { return (n + nStep - 1) / nStep * nStep; }

size_t PageSize()
{
    static const size_t s_nPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return s_nPage;
}

// The pages of a mapped block.
struct MAPPING {
    char* pStart;
    size_t nLen;
};

MAPPING MappingOf(void* p, size_t nBytes)
{
    // The start is rounded down and the end up. With 4096-byte pages, 5000 bytes at address 10000
    // span 8192 to 16384.
    const uintptr_t nStart = reinterpret_cast<uintptr_t>(p) / PageSize() * PageSize();
    const uintptr_t nEnd = RoundUp(reinterpret_cast<uintptr_t>(p) + nBytes, PageSize());
    return {reinterpret_cast<char*>(nStart), nEnd - nStart};
}

// nSize bytes mapped on a huge-page boundary, or null. One huge page more
// than needed is mapped and both ends trimmed to the boundary.
char* MapAligned(size_t nSize)
{
    // The extra huge page ensures a boundary with nSize bytes behind it. For 3 MB mapped at 5 MB,
    // the range 5 to 10 MB is cut to 6 to 9 MB. nSize must be whole pages, or the tail could not
    // be unmapped at pEnd.
    const size_t nMapped = nSize + kHugePage;
    void* pMap = mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pMap == MAP_FAILED)
        return nullptr;
    char* pBase = static_cast<char*>(pMap);
    char* pAligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(pBase), kHugePage));
    if (pAligned > pBase)
        munmap(pBase, pAligned - pBase);
    char* pEnd = pAligned + nSize;
    if (pBase + nMapped > pEnd)
        munmap(pEnd, pBase + nMapped - pEnd);
    return pAligned;
}

} // namespace

// A build for memory checkers takes every block from the ordinary
// allocator: overruns of mapped blocks would go unseen.
#ifdef QUILLET_HEAP_LARGE_BLOCKS
constexpr bool kMapLarge = false;
#else
constexpr bool kMapLarge = true;
#endif

// Allocate and Free both choose their path by this test, so a block must be freed with its current
// size, not an earlier one.
bool CLargeBlock::IsMapped(size_t nBytes) { return kMapLarge && nBytes >= kLargeSize; }

namespace {

// How many more large blocks are had before one fails; SIZE_MAX: none fails.
std::atomic<size_t> s_nLargeAllowed{SIZE_MAX};

void CountLargeRequest(size_t nBytes)
{
    if (nBytes < CLargeBlock::kLargeSize || s_nLargeAllowed.load(std::memory_order_relaxed) == SIZE_MAX)
        return;
    // fetch_sub returns the count before the subtraction: starting from 2, two calls see 2 and 1
    // and pass, the third sees 0 and throws. Storing SIZE_MAX then replaces the wrapped count and
    // switches the counting off.
    if (s_nLargeAllowed.fetch_sub(1, std::memory_order_relaxed) == 0) {
        s_nLargeAllowed.store(SIZE_MAX, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
}

} // namespace

void CLargeBlock::FailLargeAllocationAfter(size_t nAllowed)
{
    s_nLargeAllowed.store(nAllowed, std::memory_order_relaxed);
}

void* CLargeBlock::Allocate(size_t nBytes)
{
    CountLargeRequest(nBytes);
    if (!IsMapped(nBytes))
        return ::operator new(nBytes);
    // Keeps the rounding and MapAligned's extra huge page from overflowing.
    if (nBytes > size_t(-1) / 2)
        throw std::bad_alloc();
    const size_t nSize = RoundUp(nBytes, PageSize());
    char* p = MapAligned(nSize);
    if (!p)
        throw std::bad_alloc();
    // The result is ignored: the block is just as usable on ordinary pages.
    madvise(p, nSize, MADV_HUGEPAGE);
    return p;
}

void CLargeBlock::Free(void* p, size_t nBytes) noexcept
{
    if (!p)
        return;
    if (!IsMapped(nBytes)) {
        ::operator delete(p);
        return;
    }
    // Finds the first page even when p lies inside it, as it may for a block from TakePart.
    const MAPPING block = MappingOf(p, nBytes);
    munmap(block.pStart, block.nLen);
}

void* CLargeBlock::Grow(void* p, size_t nOld, size_t nNew)
{
    CountLargeRequest(nNew);
    if (nNew > size_t(-1) / 2)
        throw std::bad_alloc();
    if (IsMapped(nOld)) {
        const MAPPING old = MappingOf(p, nOld);
        const MAPPING grown = MappingOf(p, nNew);
        // The slack of the last page is enough. With 4096-byte pages, a page-aligned block growing
        // from 1048577 to 1052000 bytes stays at 257 pages.
        if (grown.nLen == old.nLen)
            return p;
        void* pMap = mremap(old.pStart, old.nLen, grown.nLen, MREMAP_MAYMOVE);
        if (pMap == MAP_FAILED)
            throw std::bad_alloc();
        // p keeps its offset within the first page.
        return static_cast<char*>(pMap) + (static_cast<char*>(p) - old.pStart);
    }
    // Allocate may throw, so it comes before the old block is touched.
    void* pNew = Allocate(nNew);
    if (nOld > 0)
        std::memcpy(pNew, p, nOld);
    Free(p, nOld);
    return pNew;
}

// The pages go to a fresh huge-page boundary, so that huge pages move whole.
char* CLargeBlock::TakePart(char* pBlock, size_t nBlock, char* pPart, size_t nPart)
{
    if (!IsMapped(nBlock) || !IsMapped(nPart))
        return nullptr;
    const MAPPING block = MappingOf(pBlock, nBlock);
    const MAPPING part = MappingOf(pPart, nPart);
    // The block must start on a page, and the part's pages, including edge pages shared with its
    // neighbours, must all belong to it.
    if (block.pStart != pBlock || part.pStart < block.pStart || part.pStart + part.nLen > block.pStart + block.nLen)
        return nullptr;
    char* pTarget = MapAligned(block.nLen);
    if (!pTarget)
        return nullptr;
    // The pages replace the fresh mapping at pTarget. MREMAP_DONTUNMAP keeps the old range
    // reserved; otherwise the owner's later Free could unmap addresses since given to something
    // else.
    if (mremap(block.pStart, block.nLen, block.nLen, MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP, pTarget) ==
        MAP_FAILED) {
        munmap(pTarget, block.nLen);
        return nullptr;
    }
    const ptrdiff_t nShift = pTarget - block.pStart;
    char* pKeep = part.pStart + nShift;
    char* pKeepEnd = pKeep + part.nLen;
    char* pTargetEnd = pTarget + block.nLen;
    // Whole pages before and after the part are dropped from the new range.
    if (pKeep > pTarget)
        munmap(pTarget, pKeep - pTarget);
    if (pTargetEnd > pKeepEnd)
        munmap(pKeepEnd, pTargetEnd - pKeepEnd);
    return pPart + nShift;
}

void CLargeBlock::Discard(void* p, size_t nBytes) noexcept
{
    if (!IsMapped(nBytes))
        return;
    // Rounded inward, unlike MappingOf, so that neighbours sharing an edge page keep their bytes:
    // 5000 to 20000 gives back 8192 to 16384 with 4096-byte pages.
    const uintptr_t nStart = RoundUp(reinterpret_cast<uintptr_t>(p), PageSize());
    const uintptr_t nEnd = (reinterpret_cast<uintptr_t>(p) + nBytes) / PageSize() * PageSize();
    if (nEnd > nStart)
        madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_DONTNEED);
}

void CLargeBlock::MoveOut(char* pTo, char* pFrom, size_t nBytes) noexcept
{
    constexpr size_t kPiece = size_t(4) << 20;
    for (size_t nDone = 0; nDone < nBytes; nDone += kPiece) {
        const size_t nPiece = std::min(kPiece, nBytes - nDone);
        // The copy must come before Discard, after which the source pages read as zeros.
        std::memcpy(pTo + nDone, pFrom + nDone, nPiece);
        Discard(pFrom + nDone, nPiece);
    }
}

void CLargeBlock::AdviseLarge(void* p, size_t nBytes) noexcept
{
    if (!kMapLarge || nBytes < kLargeSize)
        return;
    // Advises the whole huge pages inside the buffer: one from 1 MB to 4 MB is advised from 2 MB
    // on, and one holding no whole huge page is left as it is.
    const uintptr_t nStart = RoundUp(reinterpret_cast<uintptr_t>(p), kHugePage);
    const uintptr_t nEnd = (reinterpret_cast<uintptr_t>(p) + nBytes) / kHugePage * kHugePage;
    if (nEnd > nStart)
        madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_HUGEPAGE);
}
