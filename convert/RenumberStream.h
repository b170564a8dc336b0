#pragma once
// The one pass over a text read part by part, in memory of a fixed size
// whatever the text's length.

#include <cstddef>
#include <functional>

#include "convert/PositionalForms.h"
#include "convert/RenumberText.h"
#include "platform/rtl/bytebuffer.h"

// Reads up to `count` bytes of the text to `data`: how many, 0 at its end.
using TReadText = std::function<std::size_t(char* data, std::size_t count)>;

// The parts read at a time where no other size is asked for.
constexpr std::size_t kReadPart = std::size_t{4} << 20;

// RenumberText for the text `read` gives, read `part` bytes at a time: the
// result is made in `out` and handed to `pieces` as RenumberText hands it,
// and all of it before the return. `pieces` is settled before the bytes of a
// part it may still be writing from are read over.
void RenumberStream(const TReadText& read, TByteBuffer& out, std::size_t piece, TTextPieces& pieces,
                    TPositionalForms positional = TPositionalForms::pfKept, std::size_t part = kReadPart);
