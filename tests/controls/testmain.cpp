#include "tests/controls/testmain.h"

#include "platform/ui/forms.h"

#include <gtest/gtest.h>

#include <cstdlib>

int RunTestsInApplication(int argc, char** argv, std::span<const TModuleSteps> modules)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A death test's child runs the program from the start, without the parent's Qt state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    RunStartUpSteps(modules);
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle("Ordinex");
    int result = RUN_ALL_TESTS();
    DoneApplication();
    RunShutDownSteps(modules);
    return result;
}
