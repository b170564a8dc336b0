/*
 * Chooses the SSE2 or the plain form of each scan at every call; both are made from one template.
 */
#include "convert/CountAhead.h"

#include "convert/CountAheadPass.h"

std::uint32_t CountAhead(std::string_view text, std::size_t region, std::uint32_t start)
{
#if ORDINEX_HAS_SSE2_FORMS
    if (ByteScan::UseSse2())
        return CountAheadSse2(text, region, start);
#endif
    return CountAheadPass<ByteScan::TPlain>(text, region, start);
}

std::size_t LastFreshStart(std::string_view text, std::size_t from)
{
#if ORDINEX_HAS_SSE2_FORMS
    if (ByteScan::UseSse2())
        return LastFreshStartSse2(text, from);
#endif
    // Reached also where the SSE2 forms are built in but UseSse2() is false.
    return LastFreshStartPass<ByteScan::TPlain>(text, from);
}
