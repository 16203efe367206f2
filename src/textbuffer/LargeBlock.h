#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

// Memory for the big tables of a loaded file (its bytes, the line table)
// and for long lines. Blocks of a megabyte or more are mapped on huge-page
// boundaries and advised as huge pages: touching fresh memory page by page
// costs more than splitting the file, so a 100 MB file must not take 25,000
// page faults. A mapped block of n bytes at p spans the pages that hold
// p to p + n - 1: a block may start inside its first page (see TakePart).
class CLargeBlock {
public:
    static constexpr size_t kLargeSize = size_t(1) << 20;

    // Throws std::bad_alloc when the memory cannot be had.
    static void* Allocate(size_t nBytes);
    static void Free(void* p, size_t nBytes) noexcept;
    // Whether a block of this size is mapped (Grow and TakePart move its
    // pages instead of copying them).
    static bool IsMapped(size_t nBytes);
    // Makes a block of nOld bytes one of nNew >= nOld bytes, keeping its
    // bytes; a mapped block is remapped, so a long line grows without a
    // second copy of itself. Throws std::bad_alloc, the block unchanged.
    static void* Grow(void* p, size_t nOld, size_t nNew);
    // Moves the pages of the mapped block pBlock elsewhere and keeps of them
    // only the part of nPart bytes at pPart, as a block of its own: its new
    // address is returned. pBlock's range stays mapped but empty (zero
    // pages), to be freed by its owner as before. Null, changing nothing,
    // when the pages cannot be moved.
    static char* TakePart(char* pBlock, size_t nBlock, char* pPart, size_t nPart);
    // Gives back the memory of the whole pages inside [p, p + nBytes) of a
    // mapped block; they read as zeros afterwards.
    static void Discard(void* p, size_t nBytes) noexcept;
    // Copies nBytes from pFrom, a part of a mapped block that nothing else
    // uses, to pTo, a few megabytes at a time, giving back the pages
    // copied: the bytes are never held twice.
    static void MoveOut(char* pTo, char* pFrom, size_t nBytes) noexcept;
    // Asks for huge pages under a large buffer that came from elsewhere
    // (a big string about to be filled); small buffers are left alone.
    static void AdviseLarge(void* p, size_t nBytes) noexcept;
    // Tests make a block of kLargeSize or more fail on purpose: after
    // nAllowed more have been had (by Allocate or Grow), the next one throws
    // std::bad_alloc, and the ones after it succeed again.
    static void FailLargeAllocationAfter(size_t nAllowed);
};

// std::allocator that takes large arrays from CLargeBlock.
template <class T>
struct CLargeAllocator {
    using value_type = T;

    CLargeAllocator() = default;
    template <class U>
    CLargeAllocator(const CLargeAllocator<U>&) noexcept {}

    T* allocate(size_t n)
    {
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(CLargeBlock::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { CLargeBlock::Free(p, n * sizeof(T)); }

    // Growing a byte array leaves the new bytes uninitialised: they are about
    // to be overwritten by a read, and zeroing would touch them twice.
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const CLargeAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const CLargeAllocator<U>&) const noexcept { return false; }
};

// Bytes of a whole file, growable without zero-filling.
using CLargeBytes = std::vector<char, CLargeAllocator<char>>;
