#include "platform/rtl/hugepages.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <windows.h>

// Large pages need a privilege that ordinary users lack, and a 32-bit process
// has little address space to reserve ahead. A large block is committed from
// the system and its pages brought in by one lock at once, which costs less
// than a fault on each of its pages as they are first written; small blocks
// come from the heap.

namespace {

constexpr std::size_t kLarge = std::size_t{2} << 20;

bool Mapped(std::size_t bytes)
{
    return bytes >= kLarge;
}

void* Commit(std::size_t bytes)
{
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block)
        throw std::bad_alloc();
    // Only a way to bring the pages in: a lock refused (beyond the working
    // set's quota) leaves them to come in as they are touched.
    if (VirtualLock(block, bytes))
        VirtualUnlock(block, bytes);
    return block;
}

} // namespace

void* AllocateBlock(std::size_t& bytes)
{
    if (Mapped(bytes))
        return Commit(bytes);
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* ResizeBlock(void* block, std::size_t bytes, std::size_t& newBytes)
{
    if (!Mapped(bytes) && !Mapped(newBytes)) {
        void* grown = std::realloc(block, newBytes > 0 ? newBytes : 1);
        if (!grown)
            throw std::bad_alloc();
        return grown;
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
        VirtualFree(block, 0, MEM_RELEASE);
    else
        std::free(block);
}
