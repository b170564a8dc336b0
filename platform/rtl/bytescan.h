#pragma once
// Finding given bytes in a text a block at a time (64 bytes, or 32 on a
// 32-bit processor: a mask in one register), one bit a byte for each value
// looked for, and copying runs of bytes: with SSE2 where the processor has it
// (checked at run time, so that a 32-bit program still starts on one without
// it) and in plain code otherwise. The SSE2 forms are inlined into a loop
// picked once per text by UseSse2(); they do not call the C library, whose
// copies and searches some systems run a byte at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// On x86 processors the conversion has an SSE2 form, made in a file compiled
// for SSE2 (on 32 bits that file alone: the build gives it -msse2), where
// TSse2 is defined; the rest is plain code.
#if defined(__i386__) || defined(__x86_64__)
#define ORDINEX_HAS_SSE2_FORMS 1
#else
#define ORDINEX_HAS_SSE2_FORMS 0
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ByteScan {

using TMask = std::conditional_t<(sizeof(void*) >= 8), std::uint64_t, std::uint32_t>;
constexpr std::size_t kBlock = 8 * sizeof(TMask);

// Whether the SSE2 forms may run: the processor has SSE2, and it has not
// been switched off.
bool UseSse2();
// Switches the SSE2 forms off (false) or back on where the processor has
// them, so that the plain forms can be checked on any processor.
void AllowSse2(bool allow);

// How far beyond the bytes copied a Copy may write.
constexpr std::size_t kOverrun = 64;

template <std::size_t N> using TMasks = std::array<TMask, N>;

// The block at `at` of the `size` bytes at `bytes`; where fewer than a block
// are left, a copy of them in `last`, padded with NUL.
[[gnu::always_inline]] inline const char* BlockAt(const char* bytes, std::size_t size, std::size_t at,
                                                  char (&last)[kBlock])
{
    if (size - at >= kBlock)
        return bytes + at;
    std::memset(last, 0, kBlock);
    std::memcpy(last, bytes + at, size - at);
    return last;
}

// The plain forms.
struct TPlain {
    template <char... Bytes> [[gnu::always_inline]] static TMasks<sizeof...(Bytes)> Find(const char* block)
    {
        TMasks<sizeof...(Bytes)> masks{};
        for (std::size_t i = 0; i < kBlock; ++i) {
            std::size_t k = 0;
            ((masks[k++] |= static_cast<TMask>(block[i] == Bytes) << i), ...);
        }
        return masks;
    }
    // One mask for all the values: the bytes that are any of them.
    template <char... Bytes> [[gnu::always_inline]] static TMask FindAny(const char* block)
    {
        TMask mask = 0;
        for (std::size_t i = 0; i < kBlock; ++i)
            mask |= static_cast<TMask>(((block[i] == Bytes) || ...)) << i;
        return mask;
    }
    // Copies `count` bytes from `from`, readable up to `fromEnd`; `to` may
    // be written up to kOverrun bytes beyond them.
    [[gnu::always_inline]] static void Copy(char* to, const char* from, std::size_t count, const char*)
    {
        std::memcpy(to, from, count);
    }
};

#if defined(__SSE2__)
struct TSse2 {
    static constexpr std::size_t kLoads = kBlock / 16;
    template <char Byte, std::size_t... I>
    [[gnu::always_inline]] static TMask Mask(const __m128i (&b)[kLoads], std::index_sequence<I...>)
    {
        const __m128i byte = _mm_set1_epi8(Byte);
        return ((static_cast<TMask>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b[I], byte)))) << (16 * I)) |
                ...);
    }
    template <std::size_t... I>
    [[gnu::always_inline]] static void Load(const char* block, __m128i (&b)[kLoads], std::index_sequence<I...>)
    {
        ((b[I] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block) + I)), ...);
    }
    template <char... Bytes> [[gnu::always_inline]] static TMasks<sizeof...(Bytes)> Find(const char* block)
    {
        constexpr auto loads = std::make_index_sequence<kLoads>();
        __m128i b[kLoads];
        Load(block, b, loads);
        return {Mask<Bytes>(b, loads)...};
    }
    template <char... Bytes> [[gnu::always_inline]] static unsigned Any16(__m128i b)
    {
        __m128i any = _mm_setzero_si128();
        ((any = _mm_or_si128(any, _mm_cmpeq_epi8(b, _mm_set1_epi8(Bytes)))), ...);
        return static_cast<unsigned>(_mm_movemask_epi8(any));
    }
    template <char... Bytes, std::size_t... I>
    [[gnu::always_inline]] static TMask AnyMask(const __m128i (&b)[kLoads], std::index_sequence<I...>)
    {
        return ((static_cast<TMask>(Any16<Bytes...>(b[I])) << (16 * I)) | ...);
    }
    template <char... Bytes> [[gnu::always_inline]] static TMask FindAny(const char* block)
    {
        constexpr auto loads = std::make_index_sequence<kLoads>();
        __m128i b[kLoads];
        Load(block, b, loads);
        return AnyMask<Bytes...>(b, loads);
    }
    [[gnu::always_inline]] static void Move16(char* to, const char* from)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    }
    // As TPlain::Copy, 16 bytes at a time; the short runs of most lines as
    // 64 bytes at once, which needs no branch on their length.
    [[gnu::always_inline]] static void Copy(char* to, const char* from, std::size_t count, const char* fromEnd)
    {
        if (count <= kOverrun && fromEnd - from >= static_cast<std::ptrdiff_t>(kOverrun)) [[likely]] {
            Move16(to, from);
            Move16(to + 16, from + 16);
            Move16(to + 32, from + 32);
            Move16(to + 48, from + 48); // the excess is overwritten next
        } else if (count >= 16) {
            for (std::size_t at = 0; at + 16 < count; at += 16)
                Move16(to + at, from + at);
            Move16(to + count - 16, from + count - 16); // the last 16, overlapping
        } else if (fromEnd - from >= 16) {
            Move16(to, from); // the excess is overwritten next
        } else {              // the very end of a text: pieces of fixed size, which are moves
            std::size_t at = 0;
            if (count & 8) {
                std::memcpy(to + at, from + at, 8);
                at += 8;
            }
            if (count & 4) {
                std::memcpy(to + at, from + at, 4);
                at += 4;
            }
            if (count & 2) {
                std::memcpy(to + at, from + at, 2);
                at += 2;
            }
            if (count & 1)
                to[at] = from[at];
        }
    }
};
#endif

} // namespace ByteScan
