#pragma once
// The number the next placeholder receives, with its decimal text kept in
// step: going up by one touches only the last digits, where formatting the
// number afresh for each of millions of placeholders would cost more than
// all the copying. The text is held in two words, which a loop that uses the
// counter keeps in registers: each placeholder then waits for no store.

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

class TParameterCounter {
public:
    TParameterCounter() { Reset(); }

    void Reset(std::int32_t value = 1)
    {
        value_ = value;
        char text[kRoom] = {};
        length_ = static_cast<std::size_t>(std::to_chars(text, text + kRoom, value_).ptr - text);
        Store(text);
    }
    // Reset() where `reset` holds, chosen without a branch: it is asked on
    // every line, and which lines reset follows no pattern.
    void ResetIf(bool reset)
    {
        low_ = reset ? OneText() : low_;
        value_ = reset ? 1 : value_;
        length_ = reset ? 1 : length_;
    }
    std::int32_t Value() const { return value_; }
    std::string Text() const
    {
        char text[kRoom];
        Load(text);
        return std::string(text, length_);
    }
    // Copies the text to `to`, which must have room for kRoom bytes, and
    // returns its length: a copy of fixed size is two moves, not a call.
    static constexpr std::size_t kRoom = 12;
    std::size_t CopyTo(char* to) const
    {
        Load(to);
        return length_;
    }

    void Next()
    {
        if (value_ <= 0 || value_ == std::numeric_limits<std::int32_t>::max()) [[unlikely]] {
            // A signed 32-bit counter wraps round past 2^31 - 1.
            Reset(static_cast<std::int32_t>(static_cast<std::uint32_t>(value_) + 1));
            return;
        }
        ++value_;
        if constexpr (std::endian::native == std::endian::little) {
            // In the words themselves: a byte written to memory and read
            // back as part of a word would make the read wait for it.
            const std::size_t last = length_ - 1;
            if (last < 8 && (low_ >> (8 * last) & 0xFF) != '9') [[likely]] {
                low_ += std::uint64_t{1} << (8 * last);
                return;
            }
            std::size_t digit = length_;
            while (digit > 0 && ByteAt(digit - 1) == '9')
                AddAt(--digit, std::int64_t{'0'} - '9');
            if (digit > 0) {
                AddAt(digit - 1, 1);
            } else { // 9...9 became 10...0
                high_ = high_ << 8 | static_cast<std::uint32_t>(low_ >> 56);
                low_ = low_ << 8 | '1';
                ++length_;
            }
            return;
        }
        char text[kRoom];
        Load(text);
        std::size_t digit = length_;
        while (digit > 0 && text[digit - 1] == '9')
            text[--digit] = '0';
        if (digit > 0) {
            ++text[digit - 1];
        } else { // 9...9 became 10...0
            std::memmove(text + 1, text, length_++);
            text[0] = '1';
        }
        Store(text);
    }

private:
    // Byte `at` of the text, and adding `delta` to it, little-endian.
    unsigned ByteAt(std::size_t at) const
    {
        return static_cast<unsigned>((at < 8 ? low_ >> (8 * at) : high_ >> (8 * (at - 8))) & 0xFF);
    }
    void AddAt(std::size_t at, std::int64_t delta)
    {
        if (at < 8)
            low_ += static_cast<std::uint64_t>(delta) << (8 * at);
        else
            high_ += static_cast<std::uint32_t>(static_cast<std::uint64_t>(delta) << (8 * (at - 8)));
    }
    static std::uint64_t OneText()
    {
        const char one[8] = {'1'};
        std::uint64_t word;
        std::memcpy(&word, one, sizeof word);
        return word;
    }
    void Store(const char* text)
    {
        std::memcpy(&low_, text, sizeof low_);
        std::memcpy(&high_, text + sizeof low_, sizeof high_);
    }
    void Load(char* text) const
    {
        std::memcpy(text, &low_, sizeof low_);
        std::memcpy(text + sizeof low_, &high_, sizeof high_);
    }

    std::int32_t value_;
    std::uint64_t low_;  // the text's first 8 bytes, "-2147483648" at the longest
    std::uint32_t high_; // and the 4 after them
    std::size_t length_;
    static_assert(sizeof low_ + sizeof high_ == kRoom);
};
