// ordinex-convert on Windows with one of its file calls failing (through the
// recording build's layer, recorded_calls_win32.cpp): it reports the system's
// reason and leaves every file as it was. And another program saving over
// the output at a chosen call, between the read and the rename: its file is
// left as it wrote it.

#include <windows.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

// An editor saves by writing its text under another name and renaming that
// over the file. The calls counted are those of the traces of these runs:
// CreateFileW 1 reads the input, a later one opens the output for writing,
// and the last before the rename looks at what the name holds. (While the
// output is open for writing, its share mode refuses the editor's rename.)
struct GapCase {
    const char* name;
    std::vector<std::string> args;
    bool hardLinked; // cat.po has a second name, second.po: written in place
    std::string moment;
    std::string saved; // the name the editor saves
};
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

const GapCase kGaps[] = {
    {"OntoItselfSavedAfterTheRead", {"cat.po", "cat.po"}, false, "CreateFileW:2", "cat.po"},
    {"OntoItselfSavedJustBeforeTheRename", {"cat.po", "cat.po"}, false, "CreateFileW:6", "cat.po"},
    {"OtherOutputSavedJustBeforeTheRename", {"cat.po", "other.po"}, false, "CreateFileW:7", "other.po"},
    {"InPlaceSavedAfterTheRead", {"--in-place", "cat.po"}, true, "CreateFileW:3", "cat.po"},
    {"BatchFileSavedAfterItsRead", {"--in-place", "other.po", "cat.po"}, false, "CreateFileW:9", "cat.po"},
    {"BatchFileSavedJustBeforeItsRename", {"--in-place", "other.po", "cat.po"}, false, "CreateFileW:14", "cat.po"},
};

class CliSavedInTheGap : public testing::TestWithParam<GapCase> {};

TEST_P(CliSavedInTheGap, LeavesTheOtherProgramsFileAsItWrote)
{
    const GapCase& c = GetParam();
    const std::string saved = "msgid \"saved by the editor\"\r\n";
    TTempDir dir;
    WriteFile(dir / "cat.po", Fixture("sq.po"));
    WriteFile(dir / "other.po", "other\n");
    WriteFile(dir / "editor.po", saved);
    if (c.hardLinked)
        std::filesystem::create_hard_link(PathOf(dir / "cat.po"), PathOf(dir / "second.po"));
    auto expected = Snapshot(dir.Path());
    expected.erase("editor.po");
    expected[c.saved] = saved;
    // The other file of a batch is converted all the same.
    if (c.args.size() == 3)
        expected["other.po"] = "other\r\n";

    const TProgramRun run = RunProgram(
        kRecordingProgram, c.args, Recording(dir.Path(), {"ORDINEX_RUN=" + c.moment + ":move editor.po " + c.saved}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: File \"" + (dir / c.saved) +
                           "\" was replaced by another program while it was converted; it is left as that program "
                           "wrote it.\n");
    const auto after = Snapshot(dir.Path());
    EXPECT_TRUE(after == expected) << "expected:\n" << Listing(expected) << "after:\n" << Listing(after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliSavedInTheGap, testing::ValuesIn(kGaps),
                         [](const auto& info) { return info.param.name; });

} // namespace
