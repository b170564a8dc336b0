#include "platform/rtl/hugepages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Whether a block of this size is mapped, and the size it is given.
bool Mapped(std::size_t bytes) { return bytes >= kHugePage; }

std::size_t BlockSize(std::size_t bytes)
{
    return Mapped(bytes) ? (bytes + kHugePage - 1) / kHugePage * kHugePage : bytes;
}

// A mapping of `bytes` (a multiple of kHugePage) that starts on a huge page.
void* MapAligned(std::size_t bytes)
{
    void* area = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        munmap(area, aligned - start);
    if (const std::uintptr_t end = start + bytes + kHugePage; end > aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

} // namespace

void* AllocateBlock(std::size_t& bytes)
{
    bytes = BlockSize(bytes);
    if (Mapped(bytes))
        return MapAligned(bytes);
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* ResizeBlock(void* block, std::size_t bytes, std::size_t& newBytes)
{
    newBytes = BlockSize(newBytes);
    if (Mapped(bytes) && Mapped(newBytes)) {
        // The pages move with the mapping: nothing is copied or touched anew.
        void* moved = mremap(block, bytes, newBytes, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        madvise(moved, newBytes, MADV_HUGEPAGE);
        return moved;
    }
    void* grown = AllocateBlock(newBytes);
    if (block) {
        std::memcpy(grown, block, bytes < newBytes ? bytes : newBytes);
        FreeBlock(block, bytes);
    }
    return grown;
}

void FreeBlock(void* block, std::size_t bytes) noexcept
{
    if (Mapped(bytes))
        munmap(block, BlockSize(bytes));
    else
        std::free(block);
}
