/*
 * Picks the heap or a system mapping by size alone, with no mark in the block, so callers must
 * keep the size for resizing and freeing.
 */
#include "platform/rtl/hugepages.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/rtl/hugepages_os.h"

namespace H = HugePagesOs;

void* AllocateBlock(std::size_t& bytes)
{
    if (H::Mapped(bytes))
        return H::Map(bytes);
    // malloc(0) may return null, which would pass for exhausted memory.
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* ResizeBlock(void* block, std::size_t bytes, std::size_t& newBytes)
{
    if (!H::Mapped(bytes) && !H::Mapped(newBytes)) {
        void* grown = std::realloc(block, newBytes > 0 ? newBytes : 1);
        if (!grown)
            throw std::bad_alloc();
        return grown;
    }
    if (H::Mapped(bytes) && H::Mapped(newBytes))
        if (void* moved = H::Remap(block, bytes, newBytes))
            return moved;
    // A move between heap and mapping, or a null from Remap, ends in a copy; allocating first
    // keeps the old block if this throws.
    void* grown = AllocateBlock(newBytes);
    if (block) {
        std::memcpy(grown, block, bytes < newBytes ? bytes : newBytes);
        FreeBlock(block, bytes);
    }
    return grown;
}

void FreeBlock(void* block, std::size_t bytes) noexcept
{
    if (H::Mapped(bytes))
        H::Unmap(block, bytes);
    else
        std::free(block);
}
