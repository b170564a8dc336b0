// Work beside the caller where no thread can be had: done at once in the
// caller's place, and told so.
#include <thread>

#include <gtest/gtest.h>

#include "platform/rtl/workbeside.h"
#include "tests/support/refused_threads.h"

namespace {

TEST(WorkBeside, WithoutAThreadIsDoneInTheCallersPlaceBeforeItsStartReturns)
{
    const TRefusedThreads refused;
    int calls = 0;
    bool besideTold = true;
    std::thread::id where;
    const TWorkBeside work([&](bool beside) {
        ++calls;
        besideTold = beside;
        where = std::this_thread::get_id();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(besideTold);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_FALSE(work.Beside());
}

} // namespace
