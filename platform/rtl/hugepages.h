#pragma once
// Memory for large blocks: mapped straight from the system, in huge pages
// where it allows, and grown in place or moved without copying. Touching tens
// of megabytes page by page, or copying them to grow, costs more than the
// work done on them. Small blocks come from malloc as usual.

#include <cstddef>
#include <new>

// At least `bytes` bytes; `bytes` is set to the size given. Throws std::bad_alloc.
void* AllocateBlock(std::size_t& bytes);
// Grows a block of `bytes` bytes to at least `newBytes`, keeping its content;
// `newBytes` is set to the size given. Throws std::bad_alloc, leaving the block.
void* ResizeBlock(void* block, std::size_t bytes, std::size_t& newBytes);
// `bytes`: the size asked for or given.
void FreeBlock(void* block, std::size_t bytes) noexcept;

// An allocator for std::vector with the same placement.
template <class T>
struct THugePageAllocator {
    using value_type = T;
    THugePageAllocator() = default;
    template <class U>
    THugePageAllocator(const THugePageAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        std::size_t bytes = count * sizeof(T);
        return static_cast<T*>(AllocateBlock(bytes));
    }
    void deallocate(T* block, std::size_t count) noexcept { FreeBlock(block, count * sizeof(T)); }
    template <class U>
    bool operator==(const THugePageAllocator<U>&) const noexcept
    {
        return true;
    }
};
