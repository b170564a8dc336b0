#pragma once
// Running ordinex-convert, for the test programs built with its path.

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

inline const std::string kConvertProgram = ORDINEX_CONVERT_PROGRAM;

// What follows the line of a usage error.
inline const std::string kTryHelp = "Try 'ordinex-convert --help' for more information.\n";

inline TProgramRun RunCommand(const std::vector<std::string>& args, const TProgramOptions& options = {})
{
    return RunProgram(kConvertProgram, args, options);
}

// A run of the command that must fail with exit status 1, printing `line` on
// stderr and nothing on stdout.
struct TFailingRun {
    std::vector<std::string> args;
    std::string line;
};

inline void ExpectFailures(const std::string& folder, const std::vector<TFailingRun>& runs)
{
    for (const TFailingRun& r : runs) {
        const TProgramRun run = RunCommand(r.args, InFolder(folder));
        EXPECT_EQ(run.exitCode, 1) << r.line;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, r.line);
    }
}
