// The SSE2 form of the pass. What the pass includes comes before the switch
// to SSE2 code, so that the inline functions it shares with other files are
// made for every processor here too; only the pass itself is SSE2 code.
#include "platform/rtl/bytescan.h"

#if ORDINEX_HAS_SSE2_FORMS
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/ParameterCounter.h"
#include "convert/RenumberText.h"
#include "platform/rtl/bytebuffer.h"

#pragma GCC target("sse2")
#include "convert/RenumberPass.h"

void RenumberTextSse2(std::string_view text, TByteBuffer& out, std::size_t piece, TTextPieces* pieces)
{
    RenumberPass<ByteScan::TSse2>(text, out, piece, pieces);
}
#endif
