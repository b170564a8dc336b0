/*
 * Manages a block of bytes with a single owner, which grows on demand and is handed over by
 * moving.
 */
#include "platform/rtl/bytebuffer.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/hugepages.h"

TByteBuffer::~TByteBuffer()
{
    FreeBlock(data_, capacity_);
}

// The source is left empty with a null block, so its destructor has nothing of ours to free.
TByteBuffer::TByteBuffer(TByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

TByteBuffer& TByteBuffer::operator=(TByteBuffer&& other) noexcept
{
    // Moving a buffer onto itself would otherwise free the block it is about to keep.
    if (this != &other) {
        FreeBlock(data_, capacity_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void TByteBuffer::reserve(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    data_ = static_cast<char*>(data_ ? ResizeBlock(data_, capacity_, capacity) : AllocateBlock(capacity));
    capacity_ = capacity;
}

void TByteBuffer::grow(std::size_t needed)
{
    // Growing by at least half keeps repeated appends cheap: a full 64-byte buffer needing 65 gets
    // 64 + 32 = 96.
    reserve(std::max({needed, capacity_ + capacity_ / 2, std::size_t{64}}));
}
