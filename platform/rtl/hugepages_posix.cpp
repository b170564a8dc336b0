#include <cstdint>
#include <new>

#include <sys/mman.h>

#include "platform/rtl/hugepages_os.h"

// Large blocks are mapped in huge pages where the system allows, and grown
// by moving the mapping: nothing is copied or touched anew.

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t BlockSize(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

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

namespace HugePagesOs {

bool Mapped(std::size_t bytes) { return bytes >= kHugePage; }

void* Map(std::size_t& bytes)
{
    bytes = BlockSize(bytes);
    return MapAligned(bytes);
}

void Unmap(void* block, std::size_t bytes) noexcept { munmap(block, BlockSize(bytes)); }

void* Remap(void* block, std::size_t bytes, std::size_t& newBytes)
{
    newBytes = BlockSize(newBytes);
    void* moved = mremap(block, BlockSize(bytes), newBytes, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        throw std::bad_alloc();
    madvise(moved, newBytes, MADV_HUGEPAGE);
    return moved;
}

} // namespace HugePagesOs
