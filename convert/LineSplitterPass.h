#pragma once
// TLineSplitter's scan of a piece, once for each form of ByteScan:
// LineSplitter.cpp makes the plain one, LineSplitterSse2.cpp (SSE2 code) the
// SSE2 one. Included by those two files only.

#include <bit>

#include "convert/LineSplitter.h"
#include "platform/rtl/bytescan.h"

void SplitLinesSse2(TLineSplitter& splitter, std::string_view piece, std::size_t at);

template <class Scan> void TLineSplitter::Split(std::string_view piece, std::size_t at)
{
    const char* const text = piece.data();
    const std::size_t size = piece.size();
    std::size_t begin = at; // of the line being read
    // One past the last '%' found before the byte looked at, 0 if none.
    std::size_t percentEnd = 0;
    // Gives the line that ends with the break at `end` of `length` bytes.
    const auto lineEnds = [&](std::size_t end, std::size_t length, std::size_t lastPercentEnd)
        __attribute__((always_inline))
    {
        const std::string_view content(text + begin, end - begin), lineBreak(text + end, length);
        const bool holdsPercent = lastPercentEnd > begin;
        if (carry_.empty()) {
            sink_.Line(content, lineBreak, holdsPercent);
        } else {
            carry_.append(content);
            sink_.Line(carry_, lineBreak, holdsPercent || carryHoldsPercent_);
            carry_.clear();
            carryHoldsPercent_ = false;
        }
        begin = end + length;
    };
    // A CR ends the piece: whether an LF follows is for the next one to say.
    const auto atByte = [&](std::size_t i, std::size_t lastPercentEnd) __attribute__((always_inline))
    {
        if (text[i] == '\n')
            lineEnds(i, 1, lastPercentEnd);
        else if (i + 1 == size)
            return;
        else
            lineEnds(i, text[i + 1] == '\n' ? 2 : 1, lastPercentEnd);
    };
    using ByteScan::kBlock;
    using ByteScan::TMask;
    for (; at + kBlock <= size; at += kBlock) {
        const auto [crs, lfs, percents] = Scan::template Find<'\r', '\n', '%'>(text + at);
        for (TMask ends = crs | lfs; ends != 0; ends &= ends - 1) {
            const unsigned bit = static_cast<unsigned>(std::countr_zero(ends));
            const std::size_t i = at + bit;
            if (i < begin) // the LF of a CR LF just given
                continue;
            const TMask before = percents & ((TMask{1} << bit) - 1);
            atByte(i, before != 0 ? at + kBlock - static_cast<std::size_t>(std::countl_zero(before)) : percentEnd);
        }
        if (percents != 0)
            percentEnd = at + kBlock - static_cast<std::size_t>(std::countl_zero(percents));
    }
    for (at = std::max(at, begin); at < size; ++at) {
        if (text[at] == '%')
            percentEnd = at + 1;
        else if ((text[at] == '\n' || text[at] == '\r') && at >= begin)
            atByte(at, percentEnd);
    }
    carryHoldsPercent_ = carryHoldsPercent_ || percentEnd > begin;
    carry_.append(text + begin, size - begin);
}
