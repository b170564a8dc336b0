#pragma once
// The scan of FindBreakEnds, once for each form of ByteScan: linebreaks.cpp
// makes the plain one, linebreaks_sse2.cpp (SSE2 code) the SSE2 one. Included
// by those two files only.

#include <bit>
#include <cstddef>
#include <string_view>

#include "platform/rtl/bytescan.h"
#include "platform/rtl/offsets.h"

std::size_t FindBreakEndsSse2(std::string_view text, TOffsetList<>& ends);

template <class Scan> std::size_t FindBreakEndsWith(std::string_view text, TOffsetList<>& ends)
{
    using ByteScan::kBlock;
    using ByteScan::TMask;
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    std::size_t pairs = 0;
    std::size_t at = 0;
    for (; at + kBlock <= size; at += kBlock) {
        const auto [crs, lfs] = Scan::template Find<'\r', '\n'>(bytes + at);
        // Bit i: the byte after byte i is LF.
        const TMask lfAfter = lfs >> 1 | static_cast<TMask>(at + kBlock < size && bytes[at + kBlock] == '\n')
                                             << (kBlock - 1);
        if (const TMask pairEnds = crs & lfAfter) // none in a text of LF breaks
            pairs += static_cast<std::size_t>(std::popcount(pairEnds));
        for (TMask found = lfs | (crs & ~lfAfter); found != 0; found &= found - 1)
            ends.push_back(at + static_cast<std::size_t>(std::countr_zero(found)) + 1);
    }
    for (; at < size; ++at) {
        if (bytes[at] == '\n') {
            ends.push_back(at + 1);
        } else if (bytes[at] == '\r') {
            if (at + 1 < size && bytes[at + 1] == '\n')
                ++pairs; // ends after its LF
            else
                ends.push_back(at + 1);
        }
    }
    return pairs;
}
