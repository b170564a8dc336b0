// The SSE2 form of TLineSplitter's scan; this file is compiled for SSE2 on
// every x86 processor, and run only where UseSse2() finds it.
#include <algorithm>

#include "convert/LineSplitterPass.h"

#if ORDINEX_HAS_SSE2_FORMS
#if !defined(__SSE2__)
#error "LineSplitterSse2.cpp must be compiled for SSE2 (-msse2)"
#endif

void SplitLinesSse2(TLineSplitter& splitter, std::string_view piece, std::size_t at)
{
    splitter.Split<ByteScan::TSse2>(piece, at);
}
#endif
