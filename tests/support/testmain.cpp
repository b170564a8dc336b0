#include "tests/support/testmain.h"

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "tests/support/nativetest.h"

int RunTestsInApplication(int argc, char** argv, std::span<const TModuleSteps> modules)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no toolkit; under Wine, starting one without a display
    // would leave the prefix a desktop that the tests' windows cannot use.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // A death test's child runs the program from the start, without the parent's toolkit state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PrepareNativeTesting();
    RunStartUpSteps(modules);
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle("Ordinex");
    int result = RUN_ALL_TESTS();
    DoneApplication();
    RunShutDownSteps(modules);
    return result;
}
