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
    // Gives the line that ends with the break at `end` of `length` bytes.
    const auto lineEnds = [&](std::size_t end, std::size_t length) {
        const std::string_view content(text + begin, end - begin), lineBreak(text + end, length);
        if (carry_.empty()) {
            sink_.Line(content, lineBreak);
        } else {
            carry_.append(content);
            sink_.Line(carry_, lineBreak);
            carry_.clear();
        }
        begin = end + length;
    };
    // A CR ends the piece: whether an LF follows is for the next one to say.
    const auto atByte = [&](std::size_t i) {
        if (text[i] == '\n')
            lineEnds(i, 1);
        else if (i + 1 == size)
            return;
        else
            lineEnds(i, text[i + 1] == '\n' ? 2 : 1);
    };
    using ByteScan::kBlock;
    using ByteScan::TMask;
    for (; at + kBlock <= size; at += kBlock) {
        const auto [crs, lfs] = Scan::template Find<'\r', '\n'>(text + at);
        for (TMask ends = crs | lfs; ends != 0; ends &= ends - 1) {
            const std::size_t i = at + static_cast<std::size_t>(std::countr_zero(ends));
            if (i >= begin) // not the LF of a CR LF just given
                atByte(i);
        }
    }
    for (at = std::max(at, begin); at < size; ++at)
        if ((text[at] == '\n' || text[at] == '\r') && at >= begin)
            atByte(at);
    carry_.append(text + begin, size - begin);
}
