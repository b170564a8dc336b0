/*
 * Chooses at run time between the SSE2 and the plain scan; both fill `ends` alike.
 */
#include "platform/rtl/linebreaks.h"

#include "platform/rtl/linebreaks_pass.h"

std::size_t FindBreakEnds(std::string_view text, TOffsetList<>& ends)
{
#if ORDINEX_HAS_SSE2_FORMS
    if (ByteScan::UseSse2())
        return FindBreakEndsSse2(text, ends);
#endif
    return FindBreakEndsWith<ByteScan::TPlain>(text, ends);
}
