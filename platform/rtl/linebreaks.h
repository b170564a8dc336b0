#pragma once
// Finding where the line breaks of a text end: 64 bytes at a time where the
// processor allows, without a branch for each break, so a text of many short
// or empty lines costs little more per line than one of long lines.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LineBreaks {

#if defined(__SSE2__)
// One bit for each of the 16 bytes of `block` that equals `byte`, shifted by `shift`.
inline std::uint64_t Matches(__m128i block, __m128i byte, int shift)
{
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, byte)))) << shift;
}

// One bit for each of the 64 bytes at `bytes` that is CR, and that is LF.
inline void FindBreakBytes(const char* bytes, std::uint64_t& crs, std::uint64_t& lfs)
{
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const auto* blocks = reinterpret_cast<const __m128i*>(bytes);
    const __m128i b0 = _mm_loadu_si128(blocks), b1 = _mm_loadu_si128(blocks + 1), b2 = _mm_loadu_si128(blocks + 2),
                  b3 = _mm_loadu_si128(blocks + 3);
    crs = Matches(b0, cr, 0) | Matches(b1, cr, 16) | Matches(b2, cr, 32) | Matches(b3, cr, 48);
    lfs = Matches(b0, lf, 0) | Matches(b1, lf, 16) | Matches(b2, lf, 32) | Matches(b3, lf, 48);
}
#endif

} // namespace LineBreaks

// Calls onEnd(offset) with the offset just after every line break in text, in
// order, and returns how many of the breaks are CR LF. A CR followed by LF is
// one break; every other CR, and every other LF, is a break of its own.
template <class OnEnd> std::size_t ForEachBreakEnd(std::string_view text, OnEnd&& onEnd)
{
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t pairs = 0;
    std::size_t at = 0;
#if defined(__SSE2__)
    for (; at + 64 <= size; at += 64) {
        std::uint64_t crs, lfs;
        LineBreaks::FindBreakBytes(bytes + at, crs, lfs);
        // Bit i: the byte after byte i is LF.
        const std::uint64_t lfAfter = lfs >> 1 | static_cast<std::uint64_t>(at + 64 < size && bytes[at + 64] == '\n')
                                                     << 63;
        if (const std::uint64_t pairEnds = crs & lfAfter) // none in a text of LF breaks
            pairs += static_cast<std::size_t>(std::popcount(pairEnds));
        for (std::uint64_t ends = lfs | (crs & ~lfAfter); ends != 0; ends &= ends - 1)
            onEnd(at + static_cast<std::size_t>(std::countr_zero(ends)) + 1);
    }
#endif
    for (; at < size; ++at) {
        if (bytes[at] == '\n') {
            onEnd(at + 1);
        } else if (bytes[at] == '\r') {
            if (at + 1 < size && bytes[at + 1] == '\n')
                ++pairs; // ends after its LF
            else
                onEnd(at + 1);
        }
    }
    return pairs;
}
