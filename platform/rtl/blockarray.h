#pragma once
// A growable array of plain values for whole files and their indexes: unlike
// std::vector or std::string it grows without filling, and a large one lies
// in huge pages and grows by remapping, not copying (hugepages.h).

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/rtl/hugepages.h"

template <class T> class TBlockArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    TBlockArray() = default;
    ~TBlockArray() { FreeBlock(data_, capacity_ * sizeof(T)); }
    TBlockArray(TBlockArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0))
    {}
    TBlockArray& operator=(TBlockArray&& other) noexcept
    {
        TBlockArray(std::move(other)).swap(*this);
        return *this;
    }
    void swap(TBlockArray& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    T& operator[](std::size_t index) { return data_[index]; }
    const T& operator[](std::size_t index) const { return data_[index]; }

    void clear() { size_ = 0; }
    void reserve(std::size_t capacity)
    {
        if (capacity <= capacity_)
            return;
        std::size_t bytes = capacity * sizeof(T);
        data_ = static_cast<T*>(data_ ? ResizeBlock(data_, capacity_ * sizeof(T), bytes) : AllocateBlock(bytes));
        capacity_ = bytes / sizeof(T);
    }
    // New values are left as they are: the caller fills them.
    void resize(std::size_t size)
    {
        if (size > capacity_)
            grow(size);
        size_ = size;
    }
    // Room for `count` more values at the end, to be filled and then claimed
    // with resize(size() + used).
    T* ReserveTail(std::size_t count)
    {
        if (count > capacity_ - size_)
            grow(size_ + count);
        return data_ + size_;
    }
    void push_back(T value)
    {
        if (size_ == capacity_) [[unlikely]]
            grow(size_ + 1);
        data_[size_++] = value;
    }
    void append(const T* values, std::size_t count)
    {
        if (count == 0) // as often for an empty line: spares the call
            return;
        std::memcpy(ReserveTail(count), values, count * sizeof(T));
        size_ += count;
    }

    std::string_view view() const requires std::is_same_v<T, char> { return {data_, size_}; }
    void append(std::string_view bytes) requires std::is_same_v<T, char> { append(bytes.data(), bytes.size()); }

private:
    [[gnu::noinline]] void grow(std::size_t needed)
    {
        reserve(std::max({needed, capacity_ + capacity_ / 2, 64 / sizeof(T) + 1}));
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
