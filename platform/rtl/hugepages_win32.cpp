#include "platform/rtl/hugepages.h"

#include <cstdlib>
#include <new>

// Large pages need a privilege that ordinary users lack, and a 32-bit process
// has little address space to reserve ahead: blocks come from the heap, which
// grows them in place where it can.

void* AllocateBlock(std::size_t& bytes)
{
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* ResizeBlock(void* block, std::size_t, std::size_t& newBytes)
{
    void* grown = std::realloc(block, newBytes > 0 ? newBytes : 1);
    if (!grown)
        throw std::bad_alloc();
    return grown;
}

void FreeBlock(void* block, std::size_t) noexcept { std::free(block); }
