/*
 * Decides whether the SSE2 forms may run.
 */
#include "platform/rtl/bytescan.h"

#include <atomic>

namespace {

bool ProcessorHasSse2()
{
#if ORDINEX_HAS_SSE2_FORMS
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}

std::atomic<bool> allowed{true};

} // namespace

namespace ByteScan {

bool UseSse2()
{
    // The processor is asked once; the switch is read at each call, so AllowSse2 affects later
    // calls.
    static const bool hasSse2 = ProcessorHasSse2();
    return hasSse2 && allowed.load(std::memory_order_relaxed);
}

void AllowSse2(bool allow) { allowed.store(allow, std::memory_order_relaxed); }

} // namespace ByteScan
