#pragma once
// The whole conversion of a text as read in one pass: the string list's
// text-to-lines rule, the renumbering rule and its lines-to-text rule, without
// building the list. Only the bytes that change are looked at one by one:
// line breaks that are not CR LF, a '%' before d, c or s, and lines that
// begin with 'm'.

#include <cstddef>
#include <string_view>

#include "convert/ParameterCounter.h"
#include "convert/PositionalForms.h"
#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/bytescan.h"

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
    // Returns once no piece taken straight from a text is still to be
    // written from there, so that its bytes may be read over.
    virtual void Settle() {}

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
                  TPositionalForms positional = TPositionalForms::pfKept);

// Where a pass over a text given part by part stands between two parts.
struct TRenumberState {
    TParameterCounter counter;
    bool crBefore = false;    // the byte before the next part is CR
    bool pairAtStart = false; // a line begins the next part, after CR LF
    bool inDigits = false;    // the digits of a possible %N$s run on into the next part
    bool lineOpen = false;    // the last byte done ends no line
    std::size_t skip = 0;     // the next part's first bytes are already made
};

// RenumberText for one part of a text given in parts, each call's `text`
// beginning where the last call's done bytes ended: returns how many of its
// bytes are done; the others must begin the next call's `text`, to which
// more must be added unless `last`. With `last` (the text's end is in
// `text`) all are done. A run handed straight to `pieces` lies in `text`.
std::size_t RenumberTextPart(std::string_view text, bool last, TRenumberState& state, TByteBuffer& out,
                             std::size_t piece = 0, TTextPieces* pieces = nullptr,
                             TPositionalForms positional = TPositionalForms::pfKept);
// The bytes a part that is not the last must have after the ones to be done
// in the call: a part of a multiple of ByteScan::kBlock bytes and this many
// after them is done up to that multiple, where no '%', '$', digit or break
// ends it (the state it leaves then is a fresh one's but for the counter).
constexpr std::size_t kPartLookahead = ByteScan::kBlock + 15;
