// Esc and the close box end the program. Each case runs the program's own tail in a
// child process: Form1 made as the main form, the application's loop, and the steps
// after it; the child exits with 0 only if the loop ended with the window gone.
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <unistd.h>

#include "app/OrdinexModules.h"
#include "platform/ui/application.h"
#include "tests/app/apptest.h"

namespace {

constexpr int kLoopLimitMs = 10000; // the window is up within a second

// Runs the program from CreateForm on, doing `close` once its window is up.
[[noreturn]] void RunProgramAndClose(const std::function<void()>& close)
{
    Application->CreateForm(Form1);
    CallFromEventLoop([&] {
        if (!ActivateAndWait(Form1)) {
            std::fputs("the window did not become active\n", stderr);
            std::_Exit(2);
        }
        close();
    });
    TLoopWatchdog watchdog(kLoopLimitMs);
    Application->Run();
    if (watchdog.Fired()) {
        std::fputs("the loop is still running\n", stderr);
        std::_Exit(3);
    }
    const bool gone = !Form1->Showing() && !NativeVisible(Form1);
    const bool terminated = Application->GetTerminated();
    DoneApplication();
    RunShutDownSteps(OrdinexModules());
    if (!gone || !terminated) {
        std::fprintf(stderr, "the loop ended with the window %s and the application %s\n", gone ? "gone" : "shown",
                     terminated ? "terminated" : "running");
        std::_Exit(1);
    }
    std::fputs("the program ended\n", stderr);
    std::exit(0);
}

void PressEscapeOn(TWinControl* control)
{
    control->SetFocus();
    PressKey(vkEscape);
}

TEST(ProgramEnd, EscapeAnywhereEndsTheProgram)
{
    // By name: the window is made in the child only.
    const std::function<TWinControl*()> targets[] = {
        [] { return Form1->feInput->edFilename; },
        [] { return Form1->feOutput->edFilename; },
        [] { return Form1->feOutput->pbBrowse; },
        [] { return Form1->pbProcess; },
    };
    for (const auto& target : targets)
        EXPECT_EXIT(RunProgramAndClose([&] { PressEscapeOn(target()); }), testing::ExitedWithCode(0),
                    "the program ended");
}

TEST(ProgramEnd, TheCloseBoxEndsTheProgram)
{
    EXPECT_EXIT(RunProgramAndClose([] { PressCloseBox(Form1); }), testing::ExitedWithCode(0), "the program ended");
}

} // namespace
