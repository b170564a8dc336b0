#pragma once
// Finding the CR and LF bytes of a text: sixteen bytes at a time where the
// processor allows, so a text of many short or empty lines costs little more
// per line than one of long lines.

#include <cstddef>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Calls onBreak(offset) for the offset of every CR and every LF in text, in order.
template <class OnBreak>
void ForEachBreakByte(std::string_view text, OnBreak&& onBreak)
{
    const char* const bytes = text.data();
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        for (; hits != 0; hits &= hits - 1)
            onBreak(at + static_cast<std::size_t>(__builtin_ctz(hits)));
    }
#endif
    for (; at < text.size(); ++at)
        if (bytes[at] == '\r' || bytes[at] == '\n')
            onBreak(at);
}
