/*
 * Keeps membership as one bit per enumerator in a 32-bit word, so union, difference, intersection
 * and comparison work on whole sets at once.
 */
#pragma once
// A set over a small enumeration (at most 32 values), like the platform's set types.

#include <cstdint>
#include <initializer_list>

template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items)
    {
        for (E e : items)
            bits_ |= bit(e);
    }
    constexpr bool Contains(E e) const { return (bits_ & bit(e)) != 0; }
    constexpr TSet& Include(E e)
    {
        bits_ |= bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e)
    {
        bits_ &= ~bit(e);
        return *this;
    }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr std::uint32_t Bits() const { return bits_; }
    // Takes the word as it is, without checking that each bit matches an enumerator.
    static constexpr TSet FromBits(std::uint32_t b)
    {
        TSet s;
        s.bits_ = b;
        return s;
    }
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    // Taking {1} from {0, 1, 3} is 1011 & ~0010 in binary, which leaves 1001, or {0, 3}.
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr bool operator==(const TSet&) const = default;

private:
    // The enumerator's value is the shift count, so it must lie in 0 to 31: value 3 gives 8.
    static constexpr std::uint32_t bit(E e) { return std::uint32_t{1} << static_cast<unsigned>(e); }
    std::uint32_t bits_ = 0;
};
