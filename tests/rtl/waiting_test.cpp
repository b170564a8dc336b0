// The lock and its condition: two threads that hand a turn to each other
// many times over, each waking the other, and a count that both raise under
// the lock.
#include "platform/rtl/waiting.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Each thread waits for its turn, takes it and wakes the other: a wake that
// is lost, or a wait that does not give the lock up, stops both for good.
TEST(Waiting, TwoThreadsTakeTurnsWokenEachTime)
{
    constexpr int kTurns = 20000;
    struct TShared {
        TLock lock;
        TCondition changed;
        int turn = 0; // even: the first thread's, odd: the second's
    };
    // Shared, so that threads still stuck when the test gives up use nothing freed.
    const auto shared = std::make_shared<TShared>();
    const auto play = [shared](int parity) {
        for (;;) {
            std::unique_lock lock(shared->lock);
            shared->changed.Wait(lock, [&] { return shared->turn % 2 == parity || shared->turn >= kTurns; });
            if (shared->turn >= kTurns)
                return;
            ++shared->turn;
            shared->changed.WakeAll();
        }
    };
    auto first = std::async(std::launch::async, play, 0), second = std::async(std::launch::async, play, 1);
    const bool ended = first.wait_for(30s) == std::future_status::ready &&
                       second.wait_for(1s) == std::future_status::ready;
    if (!ended) {
        const std::lock_guard lock(shared->lock);
        ADD_FAILURE() << "stuck at turn " << shared->turn << " of " << kTurns;
        std::_Exit(1); // the stuck threads would keep the futures from ending
    }
    EXPECT_EQ(shared->turn, kTurns);
}

// A count raised by two threads at once under the lock loses no step, though
// each step reads it, waits a little and writes it back.
TEST(Waiting, LockLetsOneThreadInAtATime)
{
    constexpr int kSteps = 200000;
    TLock lock;
    volatile long count = 0; // read and written each time, as written here
    std::atomic<int> ready{0};
    const auto raise = [&] {
        ++ready;
        while (ready < 2) { // both start together
        }
        for (int i = 0; i < kSteps; ++i) {
            const std::lock_guard held(lock);
            const long seen = count;
            volatile int wait = 0;
            while (wait < 20)
                wait = wait + 1;
            count = seen + 1;
        }
    };
    std::thread other(raise);
    raise();
    other.join();
    EXPECT_EQ(count, 2L * kSteps);
}

} // namespace
