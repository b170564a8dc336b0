// The program started where no display can be opened: one line on stderr saying so and
// exit status 1, not an abort.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace {

TEST(NoDisplay, TheProgramSaysSoInOneLineAndExitsWithOne)
{
    struct Case {
        const char* what;
        std::vector<std::string> environment; // for env(1)
        std::string said;
    };
    const Case cases[] = {
        {"DISPLAY not set", {"-u", "DISPLAY"}, "Ordinex: cannot open the display (DISPLAY is not set)\n"},
        {"no server there",
         {"DISPLAY=/nonexistent/ordinex-test:0"},
         "Ordinex: cannot open the display \"/nonexistent/ordinex-test:0\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args{"-u", "QT_QPA_PLATFORM", "-u", "WAYLAND_DISPLAY"};
        args.insert(args.end(), c.environment.begin(), c.environment.end());
        args.push_back(ORDINEX_PROGRAM);
        TProgramRun run = RunProgram("/usr/bin/env", args);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        // Qt's own warnings come first; the program's line is the last.
        ASSERT_GE(run.err.size(), c.said.size()) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - c.said.size()), c.said) << run.err;
        EXPECT_EQ(run.err.find("cannot open the display"), run.err.rfind("cannot open the display")) << "said once";
        EXPECT_EQ(run.err.find("Aborted"), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
