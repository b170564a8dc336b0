#pragma once
// The conversion of a catalogue with the options the pass does not know: the
// entries marked no-c-format kept, the format flags of the entries changed,
// and the line breaks written.

#include <cstddef>
#include <string_view>

#include "convert/ConversionOptions.h"
#include "convert/RenumberStream.h"
#include "platform/rtl/bytebuffer.h"

// `converted` is RenumberText's result for `text` (a line of it for each line
// of `text`, each ended by CR LF). Appends to `out` what the conversion with
// `options` makes: an entry is the run of lines from its comments (or its
// msgctxt or msgid) to the next entry's; with keepNoCFormat an entry whose
// "#," flags hold no-c-format gets its lines from `text` as they are, and
// with formatFlags an entry the renumbering changed has c-format and
// no-c-format in its flags turned into qt-format and no-qt-format. Every
// line then ends in the options' line break.
void ApplyEntryOptions(std::string_view text, std::string_view converted, const TConversionOptions& options,
                       TByteBuffer& out);

// LF for each CR LF of the pass's result, in which a CR only ever begins
// one: in place, or appended to `out`.
void DropCrs(TByteBuffer& text);
void AppendWithoutCrs(std::string_view text, TByteBuffer& out);

// The whole conversion of `text` with `options`, made in `out`.
void ConvertWithOptions(std::string_view text, const TConversionOptions& options, TByteBuffer& out);

// The same for the text `read` gives, read `part` bytes at a time (as
// RenumberStream reads it, `made` its buffer for the pass's pieces of about
// `piece` bytes) and handed to `pieces` while it is read, settled as
// RenumberStream settles them. Beyond the part, it holds the largest entry
// in memory, where the options judge entries whole.
void ConvertStream(const TReadText& read, const TConversionOptions& options, TByteBuffer& made, std::size_t piece,
                   TTextPieces& pieces, std::size_t part = kReadPart);

// How many lines converting `text` with `options` would change (their text
// or their break), and the first of them, from 1 (0 where none would).
struct TChangedLines {
    std::size_t count = 0, first = 0;
};
TChangedLines ChangedLines(std::string_view text, const TConversionOptions& options);
