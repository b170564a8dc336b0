#pragma once
// The check of a large catalogue on several threads: the text is cut into
// parts that are checked at once while it is still being read, and their
// findings are given in order as the parts are done.

#include <cstddef>

#include "convert/CheckCatalogue.h"
#include "convert/ConversionOptions.h"
#include "convert/RenumberStream.h"

// The parts cut where no other size is asked for.
constexpr std::size_t kCheckPart = std::size_t{512} << 10;

// CheckCatalogue's findings for the text `read` gives, `piece` bytes a call,
// given to `sink` in the same order and at latest once the part they are in
// is checked. A part is cut after an empty line, before a line that begins
// an entry, and checked apart; where what it found depends on the part
// before it after all (an entry that runs on, a header's count of plural
// forms it did not see, no place to cut), it is checked on from that part
// instead. `threads`: the threads that check, 0 for ThreadsBeside (at least one). A
// failure of `read` is raised after the findings of the text read before it.
void CheckInParallel(const TReadText& read, const TConversionOptions& options, const TFindingSink& sink,
                     std::size_t piece = kCheckPiece, std::size_t part = kCheckPart, unsigned threads = 0);
