#pragma once
// What a part of a text leaves to the next, found without renumbering it:
// the last place it may be cut so that the next starts with the count reset,
// and the count it leaves elsewhere. A part of a catalogue, of a long line or
// of a text broken by CR alone can then be renumbered on a thread of its own,
// without waiting for the part before it. Each is a scan a block at a time,
// which costs a small part of the renumbering.

#include <cstddef>
#include <cstdint>
#include <string_view>

// The last place in `text` just after an LF at `from` or later, where a line
// begins that resets the count; 0 where there is none.
std::size_t LastFreshStart(std::string_view text, std::size_t from);

// The number the next placeholder receives after the first `region` bytes
// of `text`, given the number at its start (counted as TParameterCounter
// counts, round past 2^32). A byte before `text` is not looked at: its first
// byte begins no line and no placeholder, so `start` must be the number
// there (after a reset, or at a place cut in the middle of a line, not after
// '%'). The bytes after the region are read only to see whether a line there
// begins with a keyword and whether a CR is followed by LF.
std::uint32_t CountAhead(std::string_view text, std::size_t region, std::uint32_t start);
