// Work started beside the caller: on a thread of its own, told so, and waited
// for by whatever ends its handle (the end of its scope, another work given to
// the handle, Join); where no thread can be had, done in the caller's place.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/rtl/workbeside.h"

namespace {

using namespace std::chrono_literals;

TEST(WorkBeside, RunsOnAThreadOfItsOwnAndIsWaitedForHoweverItsHandleEnds)
{
    const struct {
        const char* how;
        std::function<void(TWorkBeside&)> end;
    } ends[] = {
        {"its scope", [](TWorkBeside& work) { TWorkBeside gone(std::move(work)); }},
        {"another work", [](TWorkBeside& work) { work = TWorkBeside([] {}); }},
        {"Join", [](TWorkBeside& work) { work.Join(); }},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.how);
        std::atomic<bool> done{false};
        std::thread::id where;
        bool besideTold = false;
        TWorkBeside work([&](bool beside) {
            where = std::this_thread::get_id();
            besideTold = beside;
            std::this_thread::sleep_for(50ms); // still at work when the handle ends
            done = true;
        });
        EXPECT_TRUE(work.Beside());
        e.end(work);
        EXPECT_TRUE(done);
        EXPECT_TRUE(besideTold);
        EXPECT_NE(where, std::this_thread::get_id());
        work.Join();
        EXPECT_FALSE(work.Beside());
    }
}

// A work that owns what it frees (as the conversion gives a large buffer back)
// has it moved in, not copied.
TEST(WorkBeside, TakesAWorkThatCanOnlyBeMoved)
{
    auto owned = std::make_unique<int>(7);
    std::atomic<int> seen{0};
    {
        const TWorkBeside work([&seen, value = std::move(owned)]() mutable {
            seen = *value;
            value.reset();
        });
    }
    EXPECT_EQ(seen, 7);
}

} // namespace
