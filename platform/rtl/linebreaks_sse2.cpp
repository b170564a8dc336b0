// The SSE2 form of FindBreakEnds; this file is compiled for SSE2 on every x86
// processor, and run only where UseSse2() finds it.
#include "platform/rtl/linebreaks_pass.h"

#if ORDINEX_HAS_SSE2_FORMS
#if !defined(__SSE2__)
#error "linebreaks_sse2.cpp must be compiled for SSE2 (-msse2)"
#endif

std::size_t FindBreakEndsSse2(std::string_view text, TOffsetList<>& ends)
{
    return FindBreakEndsWith<ByteScan::TSse2>(text, ends);
}
#endif
