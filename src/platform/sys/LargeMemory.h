#pragma once
// Memory blocks of many megabytes (pictures, the simulation's yarn map).
//
// On this kind of machine the first touch of every fresh 4 KiB page of memory
// costs far more than writing it: a picture of 80 MB took over a second to
// fill the first time and a few milliseconds the second. Blocks this large
// are therefore asked to be backed by the processor's large pages, one fault
// per 2 MiB; where the system offers none the hint is ignored and nothing
// else changes.

#include <cstddef>
#include <memory>
#include <new>

namespace platform {

// Blocks from this size on are worth the hint.
inline constexpr std::size_t kLargeBlock = std::size_t{4} << 20;

// Marks the whole large pages inside [block, block + bytes) for large-page
// backing. Call it before the block is first written.
void AdviseLargePages(void* block, std::size_t bytes);

// Maps the whole pages inside [block, block + bytes) in one call, for a
// block about to be written through: one system call instead of a fault on
// every page, which halves the first touch of fresh memory where faults are
// dear. What the block holds does not change; a system without the call
// ignores it.
void PopulateForWriting(void* block, std::size_t bytes);

// A standard allocator for large arrays of plain records whose every element
// is written before it is read: a resize leaves the new elements as the memory
// was instead of clearing them, and large blocks get the hint above.
template <class T>
struct UninitialisedAllocator {
    using value_type = T;

    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        T* block = std::allocator<T>{}.allocate(n);
        if (n * sizeof(T) >= kLargeBlock)
            AdviseLargePages(block, n * sizeof(T));
        return block;
    }
    void deallocate(T* block, std::size_t n) noexcept { std::allocator<T>{}.deallocate(block, n); }

    // Default construction leaves the element as the memory was; every other
    // construction is the usual one.
    template <class U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(static_cast<Args&&>(args)...);
    }

    template <class U>
    bool operator==(const UninitialisedAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace platform
