#pragma once
// Finding where the line breaks of a text end, a block at a time with the
// block scanner (bytescan.h) and without a branch for each break, so a text
// of many short or empty lines costs little more per line than one of long
// lines. Its SSE2 form runs where the processor has it.

#include <cstddef>
#include <string_view>

#include "platform/rtl/offsets.h"

// Appends to `ends` the offset just after every line break in `text`, in
// order, and returns how many of the breaks are CR LF. A CR followed by LF is
// one break; every other CR, and every other LF, is a break of its own.
std::size_t FindBreakEnds(std::string_view text, TOffsetList<>& ends);
