#pragma once
// The one pass over a text read part by part, the parts renumbered on
// several threads at once while the text is still being read and the result
// written on a thread of its own: on a large input the pass costs more than
// reading and writing together, so done alone it sets the pace.

#include <cstddef>
#include <functional>
#include <string_view>

#include "convert/PositionalForms.h"
#include "convert/RenumberStream.h"

// Takes the next piece of the converted text; the piece is valid during the
// call only.
using TWriteText = std::function<void(std::string_view piece)>;

// The parts read at a time where no other size is asked for.
constexpr std::size_t kParallelPart = std::size_t{512} << 10;

// Whether `text` holds a place where a part could be cut to start afresh or
// with a count found ahead: where none does (a text of empty lines), the
// parts wait for each other, and the pass on one thread does better.
bool CutsIntoParts(std::string_view text);

// RenumberText's result for the text `read` gives, handed to `write` in
// order, in memory of a fixed size (a few parts and their results). A part
// cut just before a line that begins with "msgid" or "msgstr" after an LF
// starts with the counter reset, and one cut in the middle of a line starts
// with the count found ahead (CountAhead.h) as it is read, so either is
// renumbered without waiting for the part before it; a part cut anywhere
// else waits for the state that part leaves. `threads`: the threads that
// renumber, 0 for as many as pay here. A failure of `read` or of `write` (or
// of the pass) is raised here once every thread has stopped; nothing is
// written after it.

void RenumberInParallel(const TReadText& read, const TWriteText& write,
                        TPositionalForms positional = TPositionalForms::pfKept, std::size_t part = kParallelPart,
                        unsigned threads = 0);
