#include "platform/rtl/waiting.h"

#include <condition_variable>
#include <new>

// The C++ library's own: on Linux they wait on futexes.

namespace {

std::mutex& Mutex(unsigned char* state) { return *std::launder(reinterpret_cast<std::mutex*>(state)); }
std::condition_variable& Condition(unsigned char* state)
{
    return *std::launder(reinterpret_cast<std::condition_variable*>(state));
}

} // namespace

TLock::TLock() noexcept
{
    static_assert(sizeof(std::mutex) <= sizeof state_ && alignof(std::mutex) <= alignof(TLock));
    new (state_) std::mutex;
}

TLock::~TLock() { Mutex(state_).~mutex(); }

void TLock::lock() noexcept
{
    // A lock of this process, never held twice by one thread: it cannot fail.
    Mutex(state_).lock();
}

void TLock::unlock() noexcept { Mutex(state_).unlock(); }

TCondition::TCondition() noexcept
{
    static_assert(sizeof(std::condition_variable) <= sizeof state_ &&
                  alignof(std::condition_variable) <= alignof(TCondition));
    new (state_) std::condition_variable;
}

TCondition::~TCondition() { Condition(state_).~condition_variable(); }

void TCondition::Wait(std::unique_lock<TLock>& lock) noexcept
{
    std::unique_lock<std::mutex> held(Mutex(lock.mutex()->state_), std::adopt_lock);
    Condition(state_).wait(held);
    held.release(); // still held, by `lock`
}

void TCondition::WakeAll() noexcept { Condition(state_).notify_all(); }
