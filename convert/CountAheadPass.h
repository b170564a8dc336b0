#pragma once
// The scans of CountAhead.h (LastFreshStart and CountAhead), once for each
// form of ByteScan: CountAhead.cpp makes the plain ones, CountAheadSse2.cpp
// (SSE2 code) the SSE2 ones. Included by those two files only.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/CatalogueRule.h"
#include "convert/CountAhead.h"
#include "platform/rtl/bytescan.h"

std::uint32_t CountAheadSse2(std::string_view text, std::size_t region, std::uint32_t start);
std::size_t LastFreshStartSse2(std::string_view text, std::size_t from);

namespace {

// From the last block back, each LF from the last one in its block.
template <class Scan> std::size_t LastFreshStartPass(std::string_view text, std::size_t from)
{
    using ByteScan::kBlock;
    using TMask = ByteScan::TMask;
    constexpr unsigned kTop = kBlock - 1;
    char last[kBlock]; // a block the text ends in, padded with NUL
    for (std::size_t at = text.size() / kBlock * kBlock;; at -= kBlock) {
        const char* const block = ByteScan::BlockAt(text.data(), text.size(), at, last);
        for (auto [lfs] = Scan::template Find<'\n'>(block); lfs != 0;) {
            const unsigned bit = kTop - static_cast<unsigned>(std::countl_zero(lfs));
            lfs &= ~(TMask{1} << bit);
            if (at + bit < from)
                return 0;
            if (ResetsCount(text.substr(at + bit + 1)))
                return at + bit + 1;
        }
        if (at < kBlock || at - kBlock + kTop < from)
            return 0;
    }
}

// Bit i of each mask stands for byte i of the block. A line begins after an
// LF, and after a CR that no LF follows. Looked at from the region's end
// back, the first line that resets the count ends the search: the count is
// then the placeholders after it, whatever came before; most parts of a
// catalogue have one near their end.
template <class Scan> std::uint32_t CountAheadPass(std::string_view text, std::size_t region, std::uint32_t start)
{
    using ByteScan::kBlock;
    using TMask = ByteScan::TMask;
    constexpr unsigned kTop = kBlock - 1;

    const char* const bytes = text.data();
    std::uint32_t after = 0; // the placeholders after the blocks looked at
    char last[kBlock];       // a block the text ends in, padded with NUL
    // From the block that holds the region's last byte back to the first.
    for (std::size_t at = region == 0 ? 0 : (region - 1) / kBlock * kBlock; region != 0; at -= kBlock) {
        const char* const block = ByteScan::BlockAt(bytes, text.size(), at, last);
        // The last byte of the block before; the region's first byte begins nothing.
        const char before = at == 0 ? '\0' : bytes[at - 1];
        const bool percentBefore = before == '%', breakBefore = before == '\r' || before == '\n';
        const auto [percents] = Scan::template Find<'%'>(block);
        const TMask breaks = Scan::template FindAny<'\r', '\n'>(block);
        const TMask inRegion = region - at >= kBlock ? ~TMask{0} : (TMask{1} << (region - at)) - 1;
        TMask hits = 0;
        if (percents != 0 || percentBefore)
            hits = Scan::template FindAny<'d', 'c', 's'>(block) & (percents << 1 | TMask{percentBefore}) & inRegion;
        if (breaks != 0 || breakBefore) { // lines begin here: the last that resets ends the search
            const auto [crs, lfs] = Scan::template Find<'\r', '\n'>(block);
            const TMask starts = ((lfs << 1 | TMask{before == '\n'}) | ((crs << 1 | TMask{before == '\r'}) & ~lfs)) &
                                 inRegion;
            for (TMask left = starts; left != 0;) {
                const unsigned bit = kTop - static_cast<unsigned>(std::countl_zero(left));
                left &= ~(TMask{1} << bit);
                const char* const line = bytes + at + bit;
                if (ResetsCount(std::string_view(line, static_cast<std::size_t>(bytes + text.size() - line))))
                    return 1 + after + static_cast<std::uint32_t>(std::popcount(hits >> bit));
            }
        }
        if (hits != 0)
            after += static_cast<std::uint32_t>(std::popcount(hits));
        if (at == 0)
            break;
    }
    return start + after;
}

} // namespace
