/*
 * Chooses at run time between two instantiations of one pass, SSE2 or plain, so both follow the
 * same conversion rules.
 */
#include "convert/RenumberText.h"

#include "convert/RenumberPass.h"

void RenumberText(std::string_view text, TByteBuffer& out, std::size_t piece, TTextPieces* pieces,
                  TPositionalForms positional)
{
#if ORDINEX_HAS_SSE2_FORMS
    if (ByteScan::UseSse2()) {
        RenumberTextSse2(text, out, piece, pieces, positional);
        return;
    }
#endif
    RenumberPass<ByteScan::TPlain>(text, out, piece, pieces, positional);
}
