#include "platform/sys/LargeMemory.h"

#include <cstdint>

#include <sys/mman.h>

namespace platform {

namespace {

// Gives the advice for the whole pages of `page` bytes inside [block,
// block + bytes). Only a hint: a system that refuses it leaves the block
// working as before.
void AdviseWholePages(void* block, std::size_t bytes, std::uintptr_t page, int advice)
{
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    if (block != nullptr && first < end)
        madvise(reinterpret_cast<void*>(first), end - first, advice);
}

} // namespace

void AdviseLargePages(void* block, std::size_t bytes)
{
    AdviseWholePages(block, bytes, std::uintptr_t{2} << 20, MADV_HUGEPAGE);
}

void PopulateForWriting(void* block, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    AdviseWholePages(block, bytes, 4096, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace platform
