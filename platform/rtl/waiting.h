#pragma once
// A lock and a condition to wait on beside it, for threads of one process
// that hand work to each other many times a second: each system's lightest
// form, which on Windows (and under Wine) waits without a call to the
// system where nobody waits, and wakes a thread without a round trip through
// a server. They meet BasicLockable: std::lock_guard and std::unique_lock
// hold a TLock.

#include <cstddef>
#include <mutex>

class TLock {
public:
    TLock() noexcept;
    ~TLock();
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

    void lock() noexcept;
    void unlock() noexcept;

private:
    friend class TCondition;
    // The system's lock, made in place: room for the largest of them.
    alignas(16) unsigned char state_[64];
};

class TCondition {
public:
    TCondition() noexcept;
    ~TCondition();
    TCondition(const TCondition&) = delete;
    TCondition& operator=(const TCondition&) = delete;

    // Waits, the lock held, until woken (or woken spuriously): call it in a
    // loop, or through Wait(lock, done).
    void Wait(std::unique_lock<TLock>& lock) noexcept;
    template <class Done> void Wait(std::unique_lock<TLock>& lock, Done done)
    {
        while (!done())
            Wait(lock);
    }
    void WakeAll() noexcept;

private:
    alignas(16) unsigned char state_[64];
};
