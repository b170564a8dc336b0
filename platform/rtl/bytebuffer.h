#pragma once
// A growable buffer of bytes for whole files: unlike std::string it grows
// without filling, and a large one lies in huge pages (hugepages.h).

#include <cstddef>
#include <cstring>
#include <string_view>

class TByteBuffer {
public:
    TByteBuffer() = default;
    ~TByteBuffer();
    TByteBuffer(TByteBuffer&& other) noexcept;
    TByteBuffer& operator=(TByteBuffer&& other) noexcept;
    TByteBuffer(const TByteBuffer&) = delete;
    TByteBuffer& operator=(const TByteBuffer&) = delete;

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    std::string_view view() const { return {data_, size_}; }

    void reserve(std::size_t capacity);
    void clear() { size_ = 0; }
    // New bytes are left as they are: the caller fills them.
    void resize(std::size_t size)
    {
        if (size > capacity_)
            grow(size);
        size_ = size;
    }
    // Room for `count` more bytes at the end, to be filled and then claimed
    // with resize(size() + used).
    char* reserveTail(std::size_t count)
    {
        if (count > capacity_ - size_)
            grow(size_ + count);
        return data_ + size_;
    }
    void append(const char* bytes, std::size_t count)
    {
        if (count == 0) // as often for an empty line: spares the call
            return;
        std::memcpy(reserveTail(count), bytes, count);
        size_ += count;
    }
    void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }

private:
    void grow(std::size_t needed);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
