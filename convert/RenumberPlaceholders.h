#pragma once
// The renumbering rule: every %d, %c and %s becomes %1, %2, ... in turn. One
// counter runs through the whole catalogue from 1; a line that begins with
// "msgid" or "msgstr" (msgid_plural and msgstr[n] too) sets it back to 1
// before its own placeholders. A '%' counts as the byte before the next one
// as read, so "%%s" becomes "%%1" and "%s%s" becomes "%1%2"; a '%' that ends
// a line never pairs with the next line. With pfNumbered, %N$s, %N$d and %N$c
// become %N as well, the counter left as it is.

#include <string_view>

#include "convert/ConversionOptions.h"
#include "convert/PositionalForms.h"
#include "convert/RenumberStream.h"

class TFileStream;
class TStringList;

void RenumberPlaceholders(TStringList& lines, TPositionalForms positional = TPositionalForms::pfKept);
// The same for the lines of `text` as the string list's text-to-lines rule
// finds them, saving the lines as its lines-to-text rule writes them to
// `output` (opened with fmCreate) while they are made; committing it is the
// caller's. Options other than the positional forms are applied to the whole
// converted text (see EntryOptions.h) before it is written.
void RenumberPlaceholders(std::string_view text, TFileStream& output, const TConversionOptions& options = {});

// The same for the text `input` reads (opened with fmOpenRead, or standard
// input), read a part at a time, `part` bytes at most (RenumberStream.h):
// the output is written while the input is still being read. Not for
// `output` written over the file `input` reads (but it may be `input` itself,
// reading the text it replaces). Where `output` is written in place, `input`
// must read again (TFileStream::ReadsAgain): it is read twice, first to count
// the space to reserve. With options that judge entries whole, the largest
// entry is held in memory.
void RenumberPlaceholders(TFileStream& input, TFileStream& output, const TConversionOptions& options,
                          std::size_t part = kReadPart);
