// Module steps: start-up first to last, shut-down last to first, missing steps skipped.
#include "platform/rtl/modules.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The lambdas in kModules capture nothing, so they report through this shared log, and it must be
// emptied before each run.
std::vector<std::string> steps;

// Null steps sit among real ones, so the expected log has four entries, not eight.
const TModuleSteps kModules[] = {
    {"First", [] { steps.push_back("start First"); }, [] { steps.push_back("stop First"); }},
    {"NoStart", nullptr, [] { steps.push_back("stop NoStart"); }},
    {"NoSteps", nullptr, nullptr},
    {"Last", [] { steps.push_back("start Last"); }, nullptr},
};

TEST(ModuleSteps, StartInListOrderAndShutDownInReverse)
{
    steps.clear();
    RunStartUpSteps(kModules);
    RunShutDownSteps(kModules);
    EXPECT_THAT(steps, ::testing::ElementsAre("start First", "start Last", "stop NoStart", "stop First"));
}

} // namespace
