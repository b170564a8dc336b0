#include "platform/rtl/waiting.h"

#include <windows.h>

// A slim reader/writer lock and a condition variable: a word each, waited on
// in the process itself. (The C++ library's lock and condition on this
// toolchain are the POSIX threads library's, whose condition waits on
// semaphores: a call to the system, and under Wine to its server, at each
// wait and each wake.)

namespace {

PSRWLOCK Lock(unsigned char* state) { return reinterpret_cast<PSRWLOCK>(state); }
PCONDITION_VARIABLE Condition(unsigned char* state) { return reinterpret_cast<PCONDITION_VARIABLE>(state); }

} // namespace

TLock::TLock() noexcept
{
    static_assert(sizeof(SRWLOCK) <= sizeof state_);
    InitializeSRWLock(Lock(state_));
}

TLock::~TLock() = default;

void TLock::lock() noexcept { AcquireSRWLockExclusive(Lock(state_)); }

void TLock::unlock() noexcept { ReleaseSRWLockExclusive(Lock(state_)); }

TCondition::TCondition() noexcept
{
    static_assert(sizeof(CONDITION_VARIABLE) <= sizeof state_);
    InitializeConditionVariable(Condition(state_));
}

TCondition::~TCondition() = default;

void TCondition::Wait(std::unique_lock<TLock>& lock) noexcept
{
    // Without a time limit it returns only woken, the lock held again.
    (void)SleepConditionVariableSRW(Condition(state_), Lock(lock.mutex()->state_), INFINITE, 0);
}

void TCondition::WakeAll() noexcept { WakeAllConditionVariable(Condition(state_)); }
