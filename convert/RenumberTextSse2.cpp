// The SSE2 form of the pass; this file is compiled for SSE2 on every x86
// processor, and run only where UseSse2() finds it.
#include "convert/RenumberPass.h"

#if ORDINEX_HAS_SSE2_FORMS
#if !defined(__SSE2__)
#error "RenumberTextSse2.cpp must be compiled for SSE2 (-msse2)"
#endif

std::size_t RenumberTextSse2(std::string_view text, bool last, TRenumberState& state, TByteBuffer& out,
                             std::size_t piece, TTextPieces* pieces, TPositionalForms positional)
{
    return RenumberPass<ByteScan::TSse2>(text, last, state, out, piece, pieces, positional);
}
#endif
