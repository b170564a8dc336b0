// The SSE2 forms of CountAhead and LastFreshStart; this file is compiled for SSE2 on every x86
// processor, and run only where UseSse2() finds it.
#include "convert/CountAheadPass.h"

#if ORDINEX_HAS_SSE2_FORMS
#if !defined(__SSE2__)
#error "CountAheadSse2.cpp must be compiled for SSE2 (-msse2)"
#endif

std::uint32_t CountAheadSse2(std::string_view text, std::size_t region, std::uint32_t start)
{
    return CountAheadPass<ByteScan::TSse2>(text, region, start);
}

std::size_t LastFreshStartSse2(std::string_view text, std::size_t from)
{
    return LastFreshStartPass<ByteScan::TSse2>(text, from);
}
#endif
