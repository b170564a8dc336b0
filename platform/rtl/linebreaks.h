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
// One bit for each of the 64 bytes at `bytes` that equals `byte`.
inline std::uint64_t Matches(const char* bytes, __m128i byte)
{
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_cmpeq_epi8(block, byte))))
                << (16 * part);
    }
    return mask;
}
#endif

} // namespace LineBreaks

// Calls onEnd(offset) with the offset just after every line break in text, in
// order, and returns how many of the breaks are CR LF. A CR followed by LF is
// one break; every other CR, and every other LF, is a break of its own.
template <class OnEnd>
std::size_t ForEachBreakEnd(std::string_view text, OnEnd&& onEnd)
{
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t pairs = 0;
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; at + 64 <= size; at += 64) {
        const std::uint64_t crs = LineBreaks::Matches(bytes + at, cr);
        const std::uint64_t lfs = LineBreaks::Matches(bytes + at, lf);
        // Bit i: the byte after byte i is LF.
        const std::uint64_t lfAfter =
            lfs >> 1 | static_cast<std::uint64_t>(at + 64 < size && bytes[at + 64] == '\n') << 63;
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
