/*
 * Picks, for each call, which instantiation of one pass template runs: SSE2 where it is built in
 * and the processor has it, otherwise the plain one.
 */
#include "convert/RenumberText.h"

#include "convert/RenumberPass.h"

std::size_t RenumberTextPart(std::string_view text, bool last, TRenumberState& state, TByteBuffer& out,
                             std::size_t piece, TTextPieces* pieces, TPositionalForms positional)
{
#if ORDINEX_HAS_SSE2_FORMS
    if (ByteScan::UseSse2())
        return RenumberTextSse2(text, last, state, out, piece, pieces, positional);
#endif
    return RenumberPass<ByteScan::TPlain>(text, last, state, out, piece, pieces, positional);
}

void RenumberText(std::string_view text, TByteBuffer& out, std::size_t piece, TTextPieces* pieces,
                  TPositionalForms positional)
{
    // A fresh state and `last` set make the whole text one part: all of it is done, so the
    // returned count is dropped.
    TRenumberState state;
    RenumberTextPart(text, true, state, out, piece, pieces, positional);
}
