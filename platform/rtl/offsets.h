#pragma once
// A growing list of non-decreasing 64-bit offsets kept in Low-sized words:
// each entry stores its value's low bits, and a short side table records at
// which entry the values pass each multiple of 2^bits(Low). A list of lines
// thus costs four bytes a line, with no limit on the size of the text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/rtl/blockarray.h"

template <class Low = std::uint32_t> class TOffsetList {
    static_assert(std::numeric_limits<Low>::is_integer && !std::numeric_limits<Low>::is_signed);
    static constexpr unsigned kLowBits = std::numeric_limits<Low>::digits;
    static_assert(kLowBits < 64);

public:
    std::size_t size() const { return low_.size(); }
    bool empty() const { return low_.empty(); }
    void reserve(std::size_t count) { low_.reserve(count); }
    void clear()
    {
        low_.clear();
        carries_.clear();
    }

    // value must not be below the last one added.
    [[gnu::always_inline]] void push_back(std::uint64_t value)
    {
        if (value >> kLowBits > carries_.size()) [[unlikely]]
            Carry(carries_, value >> kLowBits, low_.size());
        low_.push_back(static_cast<Low>(value));
    }

    std::uint64_t operator[](std::size_t index) const
    {
        const auto high = static_cast<std::uint64_t>(std::upper_bound(carries_.begin(), carries_.end(), index) -
                                                     carries_.begin());
        return high << kLowBits | low_[index];
    }

    std::uint64_t back() const { return (*this)[size() - 1]; }

    // Calls visit(before, value) for every value, first to last, where
    // `before` is the value ahead of it (0 for the first).
    template <class Visit> void ForEach(Visit&& visit) const
    {
        Decode([&](std::size_t, std::uint64_t before, std::uint64_t value) { visit(before, value); });
    }

    // Replaces every value, first to last, by next(before, value), where
    // `before` is the old value ahead of it (0 for the first); the new values
    // must not decrease either. The storage is reused.
    template <class Next> void RewriteAll(Next&& next)
    {
        Low* const low = low_.data();
        std::vector<std::size_t> carries;
        Decode([&](std::size_t i, std::uint64_t before, std::uint64_t old) {
            const std::uint64_t value = next(before, old);
            if (value >> kLowBits > carries.size()) [[unlikely]]
                Carry(carries, value >> kLowBits, i);
            low[i] = static_cast<Low>(value); // read already: Decode goes on with i + 1
        });
        carries_ = std::move(carries);
    }

private:
    // Calls visit(index, before, value) for every value, first to last.
    template <class Visit> void Decode(Visit&& visit) const
    {
        // Locals, as visit() writes bytes that might otherwise alias the members.
        const Low* const low = low_.data();
        const std::size_t count = low_.size();
        const std::size_t* const carries = carries_.data();
        const std::size_t carryCount = carries_.size();
        std::size_t high = 0;
        std::uint64_t before = 0;
        for (std::size_t i = 0; i < count; ++i) {
            while (high < carryCount && carries[high] <= i)
                [[unlikely]]++ high;
            const std::uint64_t value = static_cast<std::uint64_t>(high) << kLowBits | low[i];
            visit(i, before, value);
            before = value;
        }
    }
    // Notes that the values from entry `index` on reach `high` << kLowBits.
    [[gnu::noinline]] static void Carry(std::vector<std::size_t>& carries, std::uint64_t high, std::size_t index)
    {
        carries.resize(high, index);
    }

    TBlockArray<Low> low_;
    std::vector<std::size_t> carries_; // carries_[k]: first entry at or above (k + 1) << kLowBits
};
