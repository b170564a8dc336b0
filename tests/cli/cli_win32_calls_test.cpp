// ordinex-convert on Windows with one of its file calls failing (through the
// recording build's layer, recorded_calls_win32.cpp): it reports the system's
// reason and leaves every file as it was.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/rtl/syserror.h"
#include "tests/cli/recording.h"
#include "tests/support/test_files.h"

namespace {

struct CallFailure {
    const char* name;
    std::string failure; // ORDINEX_FAIL
    std::string output;  // in.po: onto itself
    bool hardLinked;     // the output has a second name: written in place
    DWORD error;
};
void PrintTo(const CallFailure& c, std::ostream* os) { *os << c.name; }

const CallFailure kCallFailures[] = {
    {"WriteBesideAnotherFile", "WriteFile:1:ERROR_DISK_FULL", "out.po", false, ERROR_DISK_FULL},
    {"WriteBesideItself", "WriteFile:1:ERROR_DISK_FULL", "in.po", false, ERROR_DISK_FULL},
    {"WriteOfANewFile", "WriteFile:1:ERROR_DISK_FULL", "new.po", false, ERROR_DISK_FULL},
    {"FlushBeside", "FlushFileBuffers:1:ERROR_WRITE_FAULT", "out.po", false, ERROR_WRITE_FAULT},
    {"Rename", "MoveFileExW:1:ERROR_ACCESS_DENIED", "out.po", false, ERROR_ACCESS_DENIED},
    {"RenameOntoItself", "MoveFileExW:1:ERROR_SHARING_VIOLATION", "in.po", false, ERROR_SHARING_VIOLATION},
    // In place the first write makes the copy of the old text, the second
    // goes to the file itself and is rolled back.
    {"CopyOfTheOldText", "WriteFile:1:ERROR_DISK_FULL", "in.po", true, ERROR_DISK_FULL},
    {"FlushOfTheOldTextsCopy", "FlushFileBuffers:1:ERROR_WRITE_FAULT", "in.po", true, ERROR_WRITE_FAULT},
    {"WriteInPlace", "WriteFile:2:ERROR_DISK_FULL", "out.po", true, ERROR_DISK_FULL},
    {"FlushInPlace", "FlushFileBuffers:2:ERROR_WRITE_FAULT", "in.po", true, ERROR_WRITE_FAULT},
};

class CliCallFails : public testing::TestWithParam<CallFailure> {};

TEST_P(CliCallFails, ReportsTheSystemsReasonAndLeavesEverythingAsItWas)
{
    const CallFailure& c = GetParam();
    TTempDir dir;
    WriteFile(dir / "in.po", Fixture("sq.po"));
    WriteFile(dir / "out.po", Fixture("he.po"));
    if (c.hardLinked)
        std::filesystem::create_hard_link(PathOf(dir / c.output), PathOf(dir / "second name.po"));
    const auto before = Snapshot(dir.Path());

    const TProgramRun run = RunProgram(kRecordingProgram, {"in.po", c.output},
                                       Recording(dir.Path(), {"ORDINEX_FAIL=" + c.failure}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "ordinex-convert: " + (dir / c.output) + ": Stream write error. " + SysErrorMessage(c.error) + ".\n");
    const auto after = Snapshot(dir.Path());
    EXPECT_TRUE(after == before) << "before:\n" << Listing(before) << "after:\n" << Listing(after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliCallFails, testing::ValuesIn(kCallFailures),
                         [](const auto& info) { return info.param.name; });

// The layer fails only the call it is told to: with none, the recording
// build converts as the command does.
TEST(CliCallFails, NothingFailsWhereNothingIsSet)
{
    TTempDir dir;
    WriteFile(dir / "in.po", Fixture("ja.po"));
    const TProgramRun run = RunProgram(kRecordingProgram, {"in.po", "out.po"}, Recording(dir.Path(), {}));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ReadFile(dir / "out.po") == Fixture("expected/ja.po"));
}

} // namespace
