#pragma once
// The number the next placeholder receives, with its decimal text kept in
// step: going up by one touches only the last digits, where formatting the
// number afresh for each of millions of placeholders would cost more than
// all the copying.

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

class TParameterCounter {
public:
    TParameterCounter() { Reset(); }

    void Reset(std::int32_t value = 1)
    {
        value_ = value;
        length_ = static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, value_).ptr - text_);
    }
    // Reset() where `reset` holds, chosen without a branch: it is asked on
    // every line, and which lines reset follows no pattern.
    void ResetIf(bool reset)
    {
        static_assert(kOneText[0] == '1');
        std::uint64_t word, one;
        std::memcpy(&word, text_, sizeof word);
        std::memcpy(&one, kOneText, sizeof one);
        word = reset ? one : word;
        std::memcpy(text_, &word, sizeof word);
        value_ = reset ? 1 : value_;
        length_ = reset ? 1 : length_;
    }
    std::string_view Text() const { return {text_, length_}; }
    // Copies the text to `to`, which must have room for kRoom bytes, and
    // returns its length: a copy of fixed size is one move, not a call.
    static constexpr std::size_t kRoom = 12;
    std::size_t CopyTo(char* to) const
    {
        std::memcpy(to, text_, kRoom);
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
            // The last digit raised in the word that holds it: a store of a
            // whole word, which CopyTo's loads can take straight from the
            // store, where one of a byte would make them wait for it.
            const std::size_t last = length_ - 1;
            if (text_[last] != '9') [[likely]] {
                char* const at = text_ + last / 8 * 8;
                std::uint64_t word;
                std::memcpy(&word, at, sizeof word);
                word += std::uint64_t{1} << (last % 8 * 8);
                std::memcpy(at, &word, sizeof word);
                return;
            }
        }
        std::size_t digit = length_;
        while (digit > 0 && text_[digit - 1] == '9')
            text_[--digit] = '0';
        if (digit > 0) {
            ++text_[digit - 1];
        } else { // 9...9 became 10...0
            std::memmove(text_ + 1, text_, length_++);
            text_[0] = '1';
        }
    }

private:
    static constexpr char kOneText[8] = {'1'};
    std::int32_t value_;
    alignas(8) char text_[16]; // "-2147483648" at the longest; whole words for Next

    std::size_t length_;
};
