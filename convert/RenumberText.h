#pragma once
// The whole conversion of a text as read in one pass: the string list's
// text-to-lines rule, the renumbering rule and its lines-to-text rule, without
// building the list. Only the bytes that change are looked at one by one:
// line breaks that are not CR LF, a '%' before d, c or s, and lines that
// begin with 'm'.

#include <cstddef>
#include <string_view>

#include "convert/PositionalForms.h"
#include "platform/rtl/bytebuffer.h"

// Takes the converted text piece by piece.
class TTextPieces {
public:
    virtual void Take(std::string_view piece) = 0;
    // Takes the piece made in `made`, and leaves `made` empty for the next
    // one: the same buffer, or another of the same capacity where the piece
    // is still to be written from it.
    virtual void TakeMade(TByteBuffer& made)
    {
        Take(made.view());
        made.clear();
    }

protected:
    ~TTextPieces() = default;
};

// Converts `text` as if loaded into a TStringList with SetText, renumbered
// with RenumberPlaceholders and saved with GetText. The result is made in
// `out` (its capacity reused); whenever `out` holds `piece` bytes or more it
// is handed to `pieces` and emptied, and a long run of unchanged bytes is
// handed over straight from `text`; what is left at the end is handed over
// too. Without `pieces` the whole result is made in `out`. With pfNumbered,
// %N$s, %N$d and %N$c become %N as well.
void RenumberText(std::string_view text, TByteBuffer& out, std::size_t piece = 0, TTextPieces* pieces = nullptr,
                  TPositionalForms positional = TPositionalForms::pfLeft);
