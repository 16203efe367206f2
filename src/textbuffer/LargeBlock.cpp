#include "textbuffer/LargeBlock.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

size_t RoundUp(size_t n, size_t nStep) { return (n + nStep - 1) / nStep * nStep; }

} // namespace

// A build for memory checkers takes every block from the ordinary
// allocator: overruns of mapped blocks would go unseen.
#ifdef QUILLET_HEAP_LARGE_BLOCKS
constexpr bool kMapLarge = false;
#else
constexpr bool kMapLarge = true;
#endif

void* CLargeBlock::Allocate(size_t nBytes)
{
    if (!kMapLarge || nBytes < kLargeSize)
        return ::operator new(nBytes);
    if (nBytes > size_t(-1) / 2)
        throw std::bad_alloc();
    // Map one huge page more than needed and trim both ends to the boundary.
    const size_t nSize = RoundUp(nBytes, kHugePage);
    const size_t nMapped = nSize + kHugePage;
    void* pMap = mmap(nullptr, nMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pMap == MAP_FAILED)
        throw std::bad_alloc();
    char* pBase = static_cast<char*>(pMap);
    char* pAligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(pBase), kHugePage));
    if (pAligned > pBase)
        munmap(pBase, pAligned - pBase);
    char* pEnd = pAligned + nSize;
    if (pBase + nMapped > pEnd)
        munmap(pEnd, pBase + nMapped - pEnd);
    madvise(pAligned, nSize, MADV_HUGEPAGE);
    return pAligned;
}

void CLargeBlock::Free(void* p, size_t nBytes) noexcept
{
    if (!p)
        return;
    if (!kMapLarge || nBytes < kLargeSize)
        ::operator delete(p);
    else
        munmap(p, RoundUp(nBytes, kHugePage));
}

void CLargeBlock::AdviseLarge(void* p, size_t nBytes) noexcept
{
    if (!kMapLarge || nBytes < kLargeSize)
        return;
    const uintptr_t nStart = RoundUp(reinterpret_cast<uintptr_t>(p), kHugePage);
    const uintptr_t nEnd = (reinterpret_cast<uintptr_t>(p) + nBytes) / kHugePage * kHugePage;
    if (nEnd > nStart)
        madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_HUGEPAGE);
}
