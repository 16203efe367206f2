#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

// Memory for the big tables of a loaded file (its bytes, the line table).
// Blocks of a megabyte or more are mapped on huge-page boundaries and
// advised as huge pages: touching fresh memory page by page costs more than
// splitting the file, so a 100 MB file must not take 25,000 page faults.
class CLargeBlock {
public:
    static constexpr size_t kLargeSize = size_t(1) << 20;

    // Throws std::bad_alloc when the memory cannot be had.
    static void* Allocate(size_t nBytes);
    static void Free(void* p, size_t nBytes) noexcept;
    // Asks for huge pages under a large buffer that came from elsewhere
    // (a big string about to be filled); small buffers are left alone.
    static void AdviseLarge(void* p, size_t nBytes) noexcept;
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
