// ordinex-convert never leaves an output that is neither its old text nor the
// new one (or the old text in a copy it names): killed at any moment, a
// system call failing on the way, ended by a signal, or its output saved by
// another program meanwhile.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/cli/call_trace.h"
#include "tests/cli/preloaded_calls.h"
#include "tests/support/huge_file.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kProgram = ORDINEX_CONVERT_PROGRAM;

// What ordinex-convert makes of `text`, by a run that nothing disturbs.
std::string Converted(const std::string& text)
{
    TTempDir dir;
    WriteFile(dir / "in.po", text);
    const TProgramRun run = RunProgram(kProgram, {dir / "in.po", dir / "out.po"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadFile(dir / "out.po");
}

const std::string& BigCatalogue()
{
    static const std::string text = LargeCatalogue(4 << 20);
    return text;
}

const std::string& BigCatalogueConverted()
{
    static const std::string text = Converted(BigCatalogue());
    return text;
}

// The name a message gives between `prefix` and `suffix`; empty, and a
// failure, where the message is not of that form.
std::string NameIn(const std::string& message, const std::string& prefix, const std::string& suffix)
{
    if (message.size() <= prefix.size() + suffix.size() || !message.starts_with(prefix) || !message.ends_with(suffix)) {
        ADD_FAILURE() << "message: " << message;
        return {};
    }
    return message.substr(prefix.size(), message.size() - prefix.size() - suffix.size());
}

// ---- Killed with SIGKILL at moments spread over the whole run ----

struct KillCase {
    const char* name;
    bool ontoItself;
    bool slowWrites;         // each 64 KiB written waits 1 ms: more kills land while it writes
    bool hardLinked = false; // a second name: overwritten in place
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class CliKilled : public testing::TestWithParam<KillCase> {};

TEST_P(CliKilled, LeavesTheOutputOldOrNew)
{
    TTempDir dir;
    const std::string input = dir / "in.po", output = GetParam().ontoItself ? input : dir / "out.po";
    const std::string oldText = GetParam().ontoItself ? BigCatalogue() : Fixture("sq.po");
    TProgramOptions options;
    if (GetParam().slowWrites)
        options = Writing(dir.Path(), {"ORDINEX_WRITE_PAUSE=1000"});
    const std::string& newText = BigCatalogueConverted();
    const std::string secondName = dir / "second name.po", copy = dir / ".in.po.ordinex-old";
    const auto reset = [&] {
        fs::remove(secondName);
        WriteFile(input, BigCatalogue());
        if (!GetParam().ontoItself)
            WriteFile(output, oldText);
        if (GetParam().hardLinked)
            fs::create_hard_link(output, secondName);
    };

    // How long a whole run takes here, so that the kills cover all of it.
    reset();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(WaitForProgram(StartProgram(kProgram, {input, output}, options)), 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(ReadFile(output), newText);

    constexpr int kKills = 24;
    int keptOld = 0, gotNew = 0;
    for (int i = 0; i < kKills; ++i) {
        reset();
        const pid_t child = StartProgram(kProgram, {input, output}, options);
        std::this_thread::sleep_for(whole * i / kKills);
        kill(child, SIGKILL);
        WaitForProgram(child);

        const std::string now = ReadFile(output);
        // In place a kill during the overwrite leaves the old text in its copy.
        const bool inCopy = Exists(copy) && ReadFile(copy) == oldText;
        EXPECT_TRUE(now == oldText || now == newText || (GetParam().hardLinked && inCopy))
            << "killed after " << i << "/" << kKills << " of the run: " << now.size() << " bytes, neither old ("
            << oldText.size() << ") nor new (" << newText.size() << ")";
        keptOld += now == oldText || (now != newText && inCopy);
        gotNew += now == newText;
        for (const std::string& left : Leftovers(dir.Path(), fs::path(output).filename()))
            fs::remove(left);
        ASSERT_EQ(Snapshot(dir.Path()).size(), (GetParam().ontoItself ? 1u : 2u) + GetParam().hardLinked);
    }
    // The kills fell before the end as well as after it.
    EXPECT_GT(keptOld, 0);
    EXPECT_EQ(keptOld + gotNew, kKills);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliKilled,
                         testing::Values(KillCase{"OntoItself", true, false}, KillCase{"IntoAnotherFile", false, false},
                                         KillCase{"OntoItselfWritingSlowly", true, true},
                                         KillCase{"IntoAnotherFileWritingSlowly", false, true},
                                         KillCase{"InPlaceWritingSlowly", true, true, true}),
                         [](const auto& info) { return info.param.name; });

// In place with a backup, killed at moments over the whole run: the old text
// is always under one of the two names, and the backup is its earlier text
// (none, or an empty file made for its permissions) or the whole old text,
// never a part.
class CliKilledWithBackup : public testing::TestWithParam<bool> {};

TEST_P(CliKilledWithBackup, LeavesTheOldTextUnderOneOfTheTwoNames)
{
    const bool earlierBackup = GetParam();
    TTempDir dir;
    const std::string file = dir / "in.po", backup = dir / "in.po~";
    const std::string& oldText = BigCatalogue();
    const std::string earlier = "an earlier backup\n";
    const TProgramOptions options = Writing(dir.Path(), {"ORDINEX_WRITE_PAUSE=1000"});
    const std::vector<std::string> args = {"--in-place", "--backup", file};
    const auto reset = [&] {
        fs::remove(backup);
        WriteFile(file, oldText);
        if (earlierBackup)
            WriteFile(backup, earlier);
    };

    reset();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(WaitForProgram(StartProgram(kProgram, args, options)), 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(ReadFile(file), BigCatalogueConverted());
    ASSERT_TRUE(ReadFile(backup) == oldText);

    constexpr int kKills = 24;
    int backupEarlier = 0, fileNew = 0;
    for (int i = 0; i < kKills; ++i) {
        reset();
        const pid_t child = StartProgram(kProgram, args, options);
        // Up to twice the run's whole time, which varies with the machine's load.
        std::this_thread::sleep_for(whole * i * 2 / kKills);
        kill(child, SIGKILL);
        WaitForProgram(child);

        const std::string now = ReadFile(file), kept = Exists(backup) ? ReadFile(backup) : "";
        const bool keptEarlier = earlierBackup ? kept == earlier : kept.empty();
        EXPECT_TRUE(now == oldText || now == BigCatalogueConverted()) << "killed after " << i << "/" << kKills;
        EXPECT_TRUE(keptEarlier || kept == oldText) << "killed after " << i << "/" << kKills;
        EXPECT_TRUE(now == oldText || kept == oldText) << "killed after " << i << "/" << kKills;
        backupEarlier += keptEarlier;
        fileNew += now == BigCatalogueConverted();
        for (const char* name : {"in.po", "in.po~"})
            for (const std::string& left : Leftovers(dir.Path(), name))
                fs::remove(left);
        ASSERT_LE(Snapshot(dir.Path()).size(), 2u);
    }
    // Kills fell before the backup was made as well as after the new text's rename.
    EXPECT_GT(backupEarlier, 0);
    EXPECT_GT(fileNew, 0);
}

INSTANTIATE_TEST_SUITE_P(EarlierBackup, CliKilledWithBackup, testing::Bool());

// A backup that fails on the way stops the conversion before the file is
// touched, and leaves the earlier backup, or none, as it was.
TEST(CliBackupCallFails, LeavesTheFileAndTheEarlierBackup)
{
    for (const std::string failure : {"write:1:ENOSPC", "fsync:1:EIO", "rename:1:EIO"}) {
        for (const bool earlierBackup : {false, true}) {
            TTempDir dir;
            WriteFile(dir / "in.po", Fixture("sq.po"));
            if (earlierBackup)
                WriteFile(dir / "in.po~", "an earlier backup\n");
            const TProgramRun run = RunProgram(kProgram, {"--in-place", "-b", "in.po"}, Failing(dir.Path(), failure));
            EXPECT_EQ(run.exitCode, 1) << failure;
            EXPECT_NE(run.err, "") << failure;
            EXPECT_TRUE(ReadFile(dir / "in.po") == Fixture("sq.po")) << failure;
            if (earlierBackup) {
                EXPECT_EQ(ReadFile(dir / "in.po~"), "an earlier backup\n") << failure;
            }
            EXPECT_EQ(Snapshot(dir.Path()).size(), earlierBackup ? 2u : 1u) << failure << ": " << run.err;
        }
    }
}

// ---- A system call that fails on the way ----

struct FailureCase {
    const char* name;
    std::string failure; // ORDINEX_FAIL
    std::string output;  // in.po: onto itself
    bool hardLinked;     // the output has a second name: written in place
    std::string message; // "@" stands for the folder
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailures[] = {
    {"WriteBesideAnotherFile", "write:3:ENOSPC", "out.po", false, "@/out.po: Stream write error."},
    {"WriteBesideItself", "write:3:ENOSPC", "in.po", false, "@/in.po: Stream write error."},
    {"WriteOfANewFile", "write:3:ENOSPC", "new.po", false, "@/new.po: Stream write error."},
    // In place the first writes make the copy of the old text (17 of 64 KiB):
    // its failure leaves the file untouched, a later one is rolled back.
    {"CopyOfTheOldText", "write:3:ENOSPC", "in.po", true, "@/in.po: Stream write error."},
    {"WriteInPlaceOntoItself", "write:30:ENOSPC", "in.po", true, "@/in.po: Stream write error."},
    {"WriteInPlaceIntoAnotherFile", "write:3:EIO", "out.po", true, "@/out.po: Stream write error."},
    {"FlushBeside", "fsync:1:EIO", "out.po", false, "@/out.po: Stream write error."},
    {"FlushOfTheOldTextsCopy", "fsync:1:EIO", "in.po", true, "@/in.po: Stream write error."},
    {"FlushInPlace", "fsync:3:EIO", "in.po", true, "@/in.po: Stream write error."},
    {"LengthInPlace", "ftruncate:1:EIO", "in.po", true, "@/in.po: Stream write error."},
    {"Rename", "rename:1:EIO", "in.po", false, "@/in.po: Stream write error. Input/output error."},
    {"ReserveInPlace", "fallocate:1:ENOSPC", "in.po", true, "@/in.po: Stream write error."},
    {"InputLock", "flock:1:EIO", "out.po", false, "Cannot open file \"@/in.po\". Input/output error."},
    {"OutputLock", "flock:2:EIO", "out.po", false, "Cannot create file \"@/out.po\". Input/output error."},
    {"ReadOfTheInput", "read:2:EIO", "out.po", false, "@/in.po: Stream read error."},
    {"ReadOfTheInputWrittenInPlace", "read:2:EIO", "out.po", true, "@/in.po: Stream read error."},
    // Read again once the output's copy is made (the first pread), to write
    // it: failing at the end, after the output changed.
    {"ReadOfTheInputAgainWrittenInPlace", "pread:3:EIO", "out.po", true, "@/in.po: Stream read error."},
    {"ReadOntoItself", "read:1:EIO", "in.po", false, "@/in.po: Stream read error."},
    // In place, the file is read in parts into its copy, then the copy twice:
    // to count the new text's length, then to write it. Failing at the first
    // read of each, and at the end of the writing one, after the file changed.
    {"ReadOntoItselfWrittenInPlace", "pread:1:EIO", "in.po", true, "@/in.po: Stream read error."},
    {"ReadOfTheCopyCountingInPlace", "pread:3:EIO", "in.po", true, "@/in.po: Stream read error."},
    {"ReadOfTheCopyWritingInPlace", "pread:5:EIO", "in.po", true, "@/in.po: Stream read error."},
    {"ReadOfTheCopyAfterWritingInPlace", "pread:6:EIO", "in.po", true, "@/in.po: Stream read error."},
};

class CliCallFails : public testing::TestWithParam<FailureCase> {};

TEST_P(CliCallFails, ReportsItAndLeavesEverythingAsItWas)
{
    const FailureCase& c = GetParam();
    TTempDir dir;
    WriteFile(dir / "in.po", LargeCatalogue(1 << 20));
    WriteFile(dir / "out.po", Fixture("he.po"));
    if (c.hardLinked) {
        ASSERT_EQ(link((dir / c.output).c_str(), (dir / "second name.po").c_str()), 0);
    }
    const auto before = Snapshot(dir.Path());

    const TProgramRun run = RunProgram(kProgram, {"in.po", c.output}, Failing(dir.Path(), c.failure));
    std::string message = c.message;
    message.replace(message.find('@'), 1, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: " + message + "\n");
    const auto after = Snapshot(dir.Path());
    EXPECT_TRUE(after == before) << "before:\n" << Listing(before) << "after:\n" << Listing(after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliCallFails, testing::ValuesIn(kFailures),
                         [](const auto& info) { return info.param.name; });

// An input far larger than memory is read a part at a time while the output
// is written, into another file or onto itself: a read that fails after some
// parts, or a disk that holds only some of the output, leaves the old output
// and no hidden file.
TEST(CliHugeInput, FailsPartWayAndLeavesEverythingAsItWas)
{
    const THugeFile huge;
    if (huge.Path().empty())
        GTEST_SKIP() << "no file system at hand holds a file larger than memory";
    const std::uint64_t hugeSize = fs::file_size(huge.Path());
    const struct {
        std::string failure, output, expected; // output empty: the huge file itself
    } cases[] = {
        {"read:3:EIO", "out.po", huge.Path() + ": Stream read error."},
        {"write:200:ENOSPC", "out.po", "@/out.po: Stream write error."},
        {"read:3:EIO", "", huge.Path() + ": Stream read error."},
        {"write:200:ENOSPC", "", huge.Path() + ": Stream write error."},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        WriteFile(dir / "out.po", Fixture("he.po"));
        const auto before = Snapshot(dir.Path());
        const std::string output = c.output.empty() ? huge.Path() : c.output;
        TProgramOptions options = Failing(dir.Path(), c.failure);
        options.fileSizeLimit = std::uint64_t{256} << 20; // should the failure not come
        const TProgramRun run = RunProgram(kProgram, {huge.Path(), output}, options);
        std::string message = c.expected;
        if (const std::size_t at = message.find('@'); at != std::string::npos)
            message.replace(at, 1, dir.Path());
        EXPECT_EQ(run.exitCode, 1) << c.failure;
        EXPECT_EQ(run.err, "ordinex-convert: " + message + "\n") << c.failure;
        EXPECT_TRUE(Snapshot(dir.Path()) == before) << c.failure << ":\n" << Listing(Snapshot(dir.Path()));
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(fs::path(huge.Path()).parent_path()))
            beside.push_back(entry.path().filename().string());
        EXPECT_EQ(beside, std::vector<std::string>{"huge.po"}) << c.failure << " " << output;
        EXPECT_EQ(fs::file_size(huge.Path()), hugeSize) << c.failure << " " << output;
    }
}

// In place, where the old text cannot be put back either, it stays in its
// copy, which the message names.
TEST(CliCallFailsInPlace, RollBackThatFailsKeepsTheOldTextInTheCopyNamed)
{
    for (const char* failure : {"write:always:30:EIO", "ftruncate:always:1:EIO"}) {
        TTempDir dir;
        const std::string oldText = LargeCatalogue(1 << 20);
        WriteFile(dir / "in.po", oldText);
        ASSERT_EQ(link((dir / "in.po").c_str(), (dir / "second name.po").c_str()), 0);
        const TProgramRun run = RunProgram(kProgram, {"--in-place", "in.po"}, Failing(dir.Path(), failure));
        EXPECT_EQ(run.exitCode, 1) << failure;
        EXPECT_EQ(run.err, "ordinex-convert: " + (dir / "in.po") + ": Stream write error. The old text is kept in " +
                               (dir / ".in.po.ordinex-old") + ".\n");
        EXPECT_TRUE(Exists(dir / ".in.po.ordinex-old") && ReadFile(dir / ".in.po.ordinex-old") == oldText) << failure;
        EXPECT_EQ(Snapshot(dir.Path()).size(), 3u) << Listing(Snapshot(dir.Path()));
    }
}

// A rename refused because the name cannot be renamed over (a mount point
// the system did not report as one): the new text goes into the file itself.
TEST(CliRenameRefused, FallsBackToWritingInPlace)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old\n");
    struct stat before, after;
    ASSERT_EQ(stat((dir / "out.po").c_str(), &before), 0);
    const TProgramRun run = RunProgram(kProgram, {"in.po", "out.po"}, Failing(dir.Path(), "rename:1:EBUSY"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(stat((dir / "out.po").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Snapshot(dir.Path()),
              (std::map<std::string, std::string>{{"in.po", kEntry}, {"out.po", kEntryConverted}}));
}

// The same for a file converted onto itself, whose old text the command read
// before it was grouped with others.
TEST(CliRenameRefused, InPlaceFallsBackToWritingInPlace)
{
    TTempDir dir;
    const std::string oldText = LargeCatalogue(4 << 20);
    WriteFile(dir / "in.po", oldText);
    TTempDir reference;
    WriteFile(reference / "in.po", oldText);
    ASSERT_EQ(RunProgram(kProgram, {"in.po", "out.po"}, InFolder(reference.Path())).exitCode, 0);
    const TProgramRun run = RunProgram(kProgram, {"--in-place", "in.po"}, Failing(dir.Path(), "rename:1:EBUSY"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ReadFile(dir / "in.po") == ReadFile(reference / "out.po"));
    EXPECT_EQ(Snapshot(dir.Path()).size(), 1u) << Listing(Snapshot(dir.Path()));
}

// In a batch, a file whose rename was refused and which was written in place
// instead flushes no folder: a file renamed into the same folder, named
// without one, still has its name made durable.
TEST(CliRenameRefused, ABatchFileBesideItKeepsItsFolderFlush)
{
    TTempDir dir, record;
    WriteFile(dir / "a.po", kEntry);
    WriteFile(dir / "b.po", kEntry);
    const std::string trace = record / "calls";
    TProgramOptions options = Writing(dir.Path(), {"ORDINEX_FAIL=rename:1:EBUSY", "ORDINEX_TRACE=" + trace});
    // The calls written down too, behind the library that fails one.
    for (std::string& setting : options.environment)
        if (setting.starts_with("LD_PRELOAD="))
            setting += ":" ORDINEX_RECORD_CALLS_LIBRARY;
    const TProgramRun run = RunProgram(kProgram, {"--in-place", "a.po", "b.po"}, options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Snapshot(dir.Path()),
              (std::map<std::string, std::string>{{"a.po", kEntryConverted}, {"b.po", kEntryConverted}}));
    const TCallTrace calls(trace);
    EXPECT_EQ(calls.NewTextFlushedBeforeItsName("b.po"), "") << calls.Listing();
    EXPECT_EQ(calls.NameMadeDurable("b.po"), "") << calls.Listing();
}

// A copy left by an earlier run is the user's old text too: it is not overwritten.
TEST(CliCallFailsInPlace, CopyLeftByAnEarlierRunStays)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / ".in.po.ordinex-old", "older text\n");
    ASSERT_EQ(link((dir / "in.po").c_str(), (dir / "second name.po").c_str()), 0);
    const TProgramRun run = RunProgram(kProgram, {"--in-place", "in.po"},
                                       Failing(dir.Path(), "ftruncate:always:1:EIO"));
    EXPECT_EQ(run.exitCode, 1);
    const std::string prefix = "ordinex-convert: " + (dir / "in.po") + ": Stream write error. The old text is kept in ";
    ASSERT_TRUE(run.err.starts_with(prefix)) << run.err;
    const std::string copy = run.err.substr(prefix.size(), run.err.size() - prefix.size() - 2);
    EXPECT_NE(copy, dir / ".in.po.ordinex-old");
    EXPECT_EQ(ReadFile(copy), kEntry);
    EXPECT_EQ(ReadFile(dir / ".in.po.ordinex-old"), "older text\n");
}

// The folder is flushed after the rename, so that the new name outlasts a crash: a
// failure there is reported, the new content already under the name.
TEST(CliFolderFlush, AFailureAfterTheRenameIsReported)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old\n");
    // The first fsync is the new file's, the second the folder's.
    const TProgramRun run = RunProgram(kProgram, {"in.po", "out.po"}, Failing(dir.Path(), "fsync:2:EIO"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: " + dir.Path() + "/out.po: Stream write error. Input/output error.\n");
    EXPECT_EQ(ReadFile(dir / "out.po"), kEntryConverted);
}

// After the rename the old file has the hidden name until it is removed: a
// removal that fails is reported with that name, the new text in place.
TEST(CliOldFileRemoval, AFailureIsReportedWithTheNameLeft)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old\n");
    const TProgramRun run = RunProgram(kProgram, {"in.po", "out.po"}, Failing(dir.Path(), "unlink:1:EIO"));
    EXPECT_EQ(run.exitCode, 1);
    const std::string left = NameIn(
        run.err,
        "ordinex-convert: " + (dir / "out.po") +
            ": The new text is in place, but the old file could not be removed: it is left as ",
        ". Input/output error.\n");
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(Snapshot(dir.Path()),
              (std::map<std::string, std::string>{
                  {"in.po", kEntry}, {"out.po", kEntryConverted}, {fs::path(left).filename(), "old\n"}}));
}

// Overwritten in place, the new text is whole and on the disk before the file
// is closed: what the close reports then changes nothing. (Its closes: the
// input, the write-only descriptor, the folder once the copy is named, the
// copy, and the file.)
TEST(CliInPlaceClose, AFailureAfterTheCommitIsNoWriteError)
{
    TTempDir dir;
    WriteFile(dir / "cat.po", kEntry);
    ASSERT_EQ(link((dir / "cat.po").c_str(), (dir / "second.po").c_str()), 0);
    const TProgramRun run = RunProgram(kProgram, {"--in-place", "cat.po"}, Failing(dir.Path(), "close:5:EIO"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Snapshot(dir.Path()),
              (std::map<std::string, std::string>{{"cat.po", kEntryConverted}, {"second.po", kEntryConverted}}));
}

// A call interrupted by a signal is made again; a file system that cannot
// reserve space is written all the same.
TEST(CliCallInterrupted, IsRetried)
{
    for (const char* failure :
         {"flock:1:EINTR", "flock:2:EINTR", "fallocate:1:EINTR", "fallocate:always:1:EOPNOTSUPP"}) {
        TTempDir dir;
        WriteFile(dir / "in.po", kEntry);
        WriteFile(dir / "out.po", "old\n");
        const TProgramRun run = RunProgram(kProgram, {"in.po", "out.po"}, Failing(dir.Path(), failure));
        EXPECT_EQ(run.exitCode, 0) << failure << ": " << run.err;
        EXPECT_EQ(ReadFile(dir / "out.po"), kEntryConverted) << failure;
    }
}

// ---- No thread to be had ----

// Thread creation refused, as a limit on processes refuses it: every file is
// converted whole all the same, in the replace path, onto itself and in a
// batch, whichever thread is refused (the nth, or every one from the first).
TEST(CliNoThread, ConvertsEveryFileWhole)
{
    constexpr std::size_t kBig = 4 << 20; // renumbered and written on threads beside
    const std::string big = LargeCatalogue(kBig), bigConverted = LargeCatalogueConverted(kBig);
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> converted; // the files that end converted
    } runs[] = {
        {{"in.po", "out.po"}, {"out.po"}},
        {{"in.po", "in.po"}, {"in.po"}},
        {{"--in-place", "in.po", "a.po", "b.po"}, {"in.po", "a.po", "b.po"}},
    };
    for (const char* failure : {"pthread_create:always:1:EAGAIN", "pthread_create:1:EAGAIN", "pthread_create:2:EAGAIN",
                                "pthread_create:4:EAGAIN"})
        for (const auto& r : runs) {
            const std::string what = std::string(failure) + ", " + r.args[0] + ' ' + r.args[1];
            TTempDir dir;
            for (const char* name : {"in.po", "a.po", "b.po"})
                WriteFile(dir / name, big);
            WriteFile(dir / "out.po", "old\n");
            const TProgramRun run = RunProgram(kProgram, r.args, Failing(dir.Path(), failure));
            EXPECT_EQ(run.exitCode, 0) << what;
            EXPECT_EQ(run.err, "") << what;
            std::map<std::string, std::string> expected = {
                {"in.po", big}, {"a.po", big}, {"b.po", big}, {"out.po", "old\n"}};
            for (const std::string& name : r.converted)
                expected[name] = bigConverted;
            EXPECT_TRUE(Snapshot(dir.Path()) == expected) << what << ":\n" << Listing(Snapshot(dir.Path()));
        }
}

// An error of a kind no part of the command knows (here raised where a
// thread is started) is reported on one line naming the file, exit 1; the
// batch goes on with the other files.
TEST(CliNoThread, AnErrorOfAnotherKindIsReportedAndTheBatchGoesOn)
{
    const std::string big = LargeCatalogue(2 << 20);
    TTempDir dir;
    for (const char* name : {"a.po", "b.po", "c.po"})
        WriteFile(dir / name, big);
    // The first thread started is a.po's (how many each file starts depends
    // on the processors).
    const TProgramRun run = RunProgram(kProgram, {"--in-place", "a.po", "b.po", "c.po"},
                                       Failing(dir.Path(), "pthread_create:1:throw"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: " + (dir / "a.po") + ": refused\\nby the test.\n");
    EXPECT_TRUE(Snapshot(dir.Path()) ==
                (std::map<std::string, std::string>{{"a.po", big},
                                                    {"b.po", LargeCatalogueConverted(2 << 20)},
                                                    {"c.po", LargeCatalogueConverted(2 << 20)}}))
        << Listing(Snapshot(dir.Path()));
}

// ---- Ended by a signal while it writes ----

// Signals that dump core would leave a core file in the folder looked at.
void NoCoreFiles()
{
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &limit), 0);
    limit.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &limit), 0);
}

class CliEndedBySignal : public testing::TestWithParam<int> {};

TEST_P(CliEndedBySignal, RemovesItsTemporaryFile)
{
    NoCoreFiles();
    TTempDir dir;
    WriteFile(dir / "cat.po", LargeCatalogue(1 << 20));
    const auto before = Snapshot(dir.Path());
    // The second write waits until the signal comes.
    const pid_t child = StartProgram(kProgram, {"cat.po", "cat.po"}, Failing(dir.Path(), "write:2:hang"));
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    std::vector<std::string> temporary;
    while ((temporary = Leftovers(dir.Path(), "cat.po")).empty() || fs::file_size(temporary[0]) < 65536) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the command never wrote";
        std::this_thread::sleep_for(1ms);
    }
    kill(child, GetParam());
    const int status = WaitForProgram(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << "wait status " << status;
    const auto after = Snapshot(dir.Path());
    EXPECT_TRUE(after == before) << "before:\n" << Listing(before) << "after:\n" << Listing(after);
}

INSTANTIATE_TEST_SUITE_P(Signals, CliEndedBySignal, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU, SIGXFSZ),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// The copy of the old text gets its name only once it is whole and on the
// disk: a kill while it is written leaves no part of it under that name, an
// ending signal nothing at all; the file keeps its old text.
TEST(CliKilledDuringTheCopy, LeavesNoPartOfItUnderItsName)
{
    NoCoreFiles();
    const std::string oldText = LargeCatalogue(1 << 20);
    for (const int signal : {SIGKILL, SIGTERM}) {
        TTempDir dir;
        WriteFile(dir / "cat.po", oldText);
        ASSERT_EQ(link((dir / "cat.po").c_str(), (dir / "second.po").c_str()), 0);
        // The copy is written first, in pieces of 64 KiB: the third waits for the signal.
        const pid_t child = StartProgram(kProgram, {"--in-place", "cat.po"}, Failing(dir.Path(), "write:3:hang"));
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        for (;;) {
            const std::vector<std::string> copies = Leftovers(dir.Path(), "cat.po");
            if (!copies.empty() && fs::file_size(copies[0]) >= 2 * 65536)
                break;
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the command never wrote the copy";
            std::this_thread::sleep_for(1ms);
        }
        kill(child, signal);
        const int status = WaitForProgram(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
        EXPECT_TRUE(ReadFile(dir / "cat.po") == oldText) << sigabbrev_np(signal);
        EXPECT_FALSE(Exists(dir / ".cat.po.ordinex-old")) << sigabbrev_np(signal);
        if (signal != SIGKILL) {
            EXPECT_EQ(Snapshot(dir.Path()).size(), 2u) << Listing(Snapshot(dir.Path()));
        }
    }
}

// In place the signal waits until the file is whole again; the copy of the
// old text goes with the end.
class CliEndedBySignalInPlace : public testing::TestWithParam<int> {};

TEST_P(CliEndedBySignalInPlace, LeavesTheFileOldOrNew)
{
    NoCoreFiles();
    TTempDir dir;
    const std::string& oldText = BigCatalogue();
    const std::string copy = dir / ".cat.po.ordinex-old";
    int gotNew = 0;
    for (int round = 0; round < 3; ++round) {
        WriteFile(dir / "cat.po", oldText);
        ASSERT_EQ(link((dir / "cat.po").c_str(), (dir / "second name.po").c_str()), 0);
        // Each 64 KiB written waits 2 ms: the overwrite lasts about 130 ms.
        const pid_t child = StartProgram(kProgram, {"--in-place", "cat.po"},
                                         Writing(dir.Path(), {"ORDINEX_WRITE_PAUSE=2000"}));
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (!Exists(copy) || fs::file_size(copy) < oldText.size()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the command never kept the old text";
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + 30 * round)); // into the overwrite
        kill(child, GetParam());
        const int status = WaitForProgram(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << "wait status " << status;
        const std::string now = ReadFile(dir / "cat.po");
        EXPECT_TRUE(now == oldText || now == BigCatalogueConverted())
            << "round " << round << ": " << now.size() << " bytes, neither old nor new";
        gotNew += now == BigCatalogueConverted();
        EXPECT_FALSE(Exists(copy));
        EXPECT_EQ(Snapshot(dir.Path()).size(), 2u) << Listing(Snapshot(dir.Path()));
        fs::remove(dir / "second name.po");
    }
    EXPECT_GT(gotNew, 0) << "no signal came during the overwrite";
}

INSTANTIATE_TEST_SUITE_P(Signals, CliEndedBySignalInPlace, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A file-size limit ends the command with SIGXFSZ: beside the file or in
// place, nothing is left of the attempt.
TEST(CliFileSizeLimit, EndsWithoutChangingOrLeavingAnything)
{
    for (const bool inPlace : {false, true}) {
        TTempDir dir;
        WriteFile(dir / "cat.po", LargeCatalogue(1 << 20));
        if (inPlace) {
            ASSERT_EQ(link((dir / "cat.po").c_str(), (dir / "second name.po").c_str()), 0);
        }
        const auto before = Snapshot(dir.Path());
        const TProgramRun run = RunProgram(
            "/bin/sh", {"-c", "ulimit -c 0; ulimit -f 256; exec \"$0\" --in-place cat.po", kProgram},
            InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, -1) << "in place: " << inPlace << ", " << run.err;
        const auto after = Snapshot(dir.Path());
        EXPECT_TRUE(after == before) << "before:\n" << Listing(before) << "after:\n" << Listing(after);
    }
}

// ---- --in-place in groups ----

// Five catalogues converted onto themselves in one group, one call of the
// group's flushes, renames or folder flush failing: the files it did not
// reach are converted, a file it failed keeps its old text, and the command
// reports success for no file whose rename its folder's flush has not made
// durable. The new texts are flushed several at once, so the third flush
// may be any file's.
TEST(CliInPlaceGroup, AFileFailingInTheGroupLeavesTheOthersConverted)
{
    constexpr int kEvery = -1, kAnyOne = -2;
    const struct {
        const char* failure;
        int failedFile; // kEvery: every file, renamed but not made durable
    } cases[] = {
        {"fsync:3:EIO", kAnyOne}, // one file's new text
        {"rename:3:EIO", 2},      // the third file's rename
        {"fsync:6:EIO", kEvery},  // the folder, after the five renames
    };
    const char* const fixtures[] = {"sq.po", "he.po", "ja.po", "sq.po", "he.po"};
    for (const auto& c : cases) {
        TTempDir dir;
        std::vector<std::string> args = {"--in-place"};
        for (int i = 0; i < 5; ++i) {
            WriteFile(dir / (std::to_string(i) + ".po"), Fixture(fixtures[i]));
            args.push_back(std::to_string(i) + ".po");
        }
        const TProgramRun run = RunProgram(kProgram, args, Failing(dir.Path(), c.failure));
        EXPECT_EQ(run.exitCode, 1) << c.failure;
        int failedFile = c.failedFile;
        if (failedFile == kAnyOne) { // the one file left old
            for (int i = 0; i < 5; ++i)
                if (ReadFile(dir / (std::to_string(i) + ".po")) == Fixture(fixtures[i]))
                    failedFile = failedFile == kAnyOne ? i : kEvery;
            EXPECT_GE(failedFile, 0) << c.failure << ": not exactly one file is old";
        }
        for (int i = 0; i < 5; ++i) {
            const std::string name = std::to_string(i) + ".po";
            if (i == failedFile) {
                EXPECT_TRUE(ReadFile(dir / name) == Fixture(fixtures[i])) << c.failure << ": " << name;
            } else if (failedFile != kAnyOne) {
                EXPECT_TRUE(ReadFile(dir / name) == Fixture(std::string("expected/") + fixtures[i]))
                    << c.failure << ": " << name;
            }
            const bool reported = run.err.find(dir / name) != std::string::npos;
            EXPECT_EQ(reported, failedFile == i || failedFile == kEvery) << c.failure << ": " << run.err;
        }
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            EXPECT_NE(entry.path().filename().string()[0], '.') << c.failure << ": left " << entry.path();
    }
}

// Enough catalogues for several groups, which are flushed and renamed while
// the files after them are converted: a file of the first group changed by
// another program just before its rename is told before a later file whose
// write failed, though that failure is known first; every other file is
// converted. The catalogue is written in two writes of 64 KiB at most.
TEST(CliInPlaceGroup, FailuresAreToldInTheOrderOfTheFiles)
{
    constexpr int kFiles = 300, kChanged = 4, kWriteFails = 130;
    TTempDir dir;
    std::vector<std::string> args = {"--in-place"};
    for (int i = 0; i < kFiles; ++i) {
        WriteFile(dir / (std::to_string(i) + ".po"), Fixture("sq.po"));
        args.push_back(std::to_string(i) + ".po");
    }
    ASSERT_GT(Fixture("sq.po").size(), 65536u);
    ASSERT_LE(Fixture("sq.po").size(), 2 * 65536u);
    const TProgramRun run = RunProgram(
        kProgram, args,
        Writing(dir.Path(), {"ORDINEX_RUN=rename:" + std::to_string(kChanged + 1) + ":printf 'more\\n' >>" +
                                 std::to_string(kChanged) + ".po",
                             "ORDINEX_FAIL=write:" + std::to_string(2 * kWriteFails + 1) + ":ENOSPC"}));
    EXPECT_EQ(run.exitCode, 1);
    const std::size_t changedTold = run.err.find(dir / "4.po"), writeTold = run.err.find(dir / "130.po");
    EXPECT_NE(changedTold, std::string::npos) << run.err;
    EXPECT_NE(writeTold, std::string::npos) << run.err;
    EXPECT_LT(changedTold, writeTold) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = std::to_string(i) + ".po";
        const std::string expected = i == kChanged      ? Fixture("sq.po") + "more\n"
                                     : i == kWriteFails ? Fixture("sq.po")
                                                        : Fixture("expected/sq.po");
        EXPECT_TRUE(ReadFile(dir / name) == expected) << name;
    }
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left " << entry.path();
}

// ---- Another program saves the output while it is converted ----

TEST(CliOutputSavedMeanwhile, IsLeftAsTheOtherProgramWroteIt)
{
    const struct {
        const char* output;
        bool existing;
        const char* what;
    } cases[] = {{"out.po", true, "replaced"}, {"new.po", false, "made"}};
    for (const auto& c : cases) {
        TTempDir dir, messages;
        WriteFile(dir / "in.po", BigCatalogue());
        if (c.existing)
            WriteFile(dir / c.output, "old\n");
        const pid_t child = StartProgram(
            "/bin/sh", {"-c", "exec \"$0\" in.po \"$1\" 2>\"$2\"", kProgram, c.output, messages / "err"},
            Writing(dir.Path(), {"ORDINEX_WRITE_PAUSE=1000"}));
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (Leftovers(dir.Path(), c.output).empty()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the command never wrote";
            std::this_thread::sleep_for(1ms);
        }
        // An editor's save: a file of its own renamed over the name.
        WriteFile(dir / "editor.tmp", "saved by the editor\n");
        ASSERT_EQ(rename((dir / "editor.tmp").c_str(), (dir / c.output).c_str()), 0);
        const int status = WaitForProgram(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
        EXPECT_EQ(ReadFile(messages / "err"), "ordinex-convert: File \"" + (dir / c.output) + "\" was " + c.what +
                                                  " by another program while it was converted; it is left as that "
                                                  "program wrote it.\n");
        EXPECT_EQ(Snapshot(dir.Path()),
                  (std::map<std::string, std::string>{{"in.po", BigCatalogue()}, {c.output, "saved by the editor\n"}}));
    }
}

// ---- Another program saves between the read and the commit ----

// The editor acts at a chosen moment (fail_calls.cpp's ORDINEX_RUN): at the
// input's close (close:1, the text read; in a batch each file closes its
// input and the output's write-only descriptor), at the output's lock
// (flock:2, the output open, not a byte written) or at the rename.
struct GapCase {
    const char* name;
    std::vector<std::string> args;
    bool hardLinked; // cat.po has a second name, second.po: written in place
    std::string moment;
    std::string command;
    std::string refused;                      // the name the message gives
    std::map<std::string, std::string> after; // what changed; the rest is as it was
    std::string failure = "";                 // a call made to fail too (ORDINEX_FAIL)
    std::string catalogue = kEntry;           // cat.po's text
};
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

const std::string kSaved = "saved by the editor\n", kMore = "more\n";
std::string EditorSaves(const std::string& name)
{
    return "printf '" + kSaved.substr(0, kSaved.size() - 1) + "\\n' >editor.tmp && mv editor.tmp " + name;
}
std::string EditorAppends(const std::string& name) { return "printf 'more\\n' >>" + name; }

const GapCase kGaps[] = {
    {"OntoItselfSavedAfterTheRead",
     {"cat.po", "cat.po"},
     false,
     "close:1",
     EditorSaves("cat.po"),
     "cat.po",
     {{"cat.po", kSaved}}},
    {"OntoItselfChangedAfterTheRead",
     {"cat.po", "cat.po"},
     false,
     "close:1",
     EditorAppends("cat.po"),
     "cat.po",
     {{"cat.po", kEntry + kMore}}},
    {"LinkRepointedAfterTheRead",
     {"link.po", "link.po"},
     false,
     "close:1",
     "ln -sfn other.po link.po",
     "link.po",
     {{"link.po", "-> other.po"}}},
    {"LinkToTheInputSavedAfterTheRead",
     {"cat.po", "link.po"},
     false,
     "close:1",
     EditorSaves("cat.po"),
     "link.po",
     {{"cat.po", kSaved}}},
    {"SecondNameOfTheInputSavedAfterTheRead",
     {"cat.po", "second.po"},
     true,
     "close:1",
     EditorSaves("second.po"),
     "second.po",
     {{"second.po", kSaved}}},
    {"InPlaceSavedBeforeTheFirstByte",
     {"--in-place", "cat.po"},
     true,
     "flock:2",
     EditorSaves("cat.po"),
     "cat.po",
     {{"cat.po", kSaved}}},
    {"InPlaceChangedBeforeTheFirstByte",
     {"--in-place", "cat.po"},
     true,
     "flock:2",
     EditorAppends("cat.po"),
     "cat.po",
     {{"cat.po", kEntry + kMore}, {"second.po", kEntry + kMore}}},
    {"OtherOutputChangedAfterItsOpen",
     {"cat.po", "other.po"},
     false,
     "flock:2",
     EditorAppends("other.po"),
     "other.po",
     {{"other.po", "other\n" + kMore}}},
    {"OtherOutputSavedJustBeforeTheRename",
     {"cat.po", "other.po"},
     false,
     "rename:1",
     EditorSaves("other.po"),
     "other.po",
     {{"other.po", kSaved}}},
    // Written into, not replaced: the same file under the name, its new
    // bytes found by their time once it is exchanged out.
    {"OtherOutputChangedJustBeforeTheRename",
     {"cat.po", "other.po"},
     false,
     "rename:1",
     EditorAppends("other.po"),
     "other.po",
     {{"other.po", "other\n" + kMore}}},
    {"BatchFileChangedJustBeforeTheRename",
     {"--in-place", "other.po", "cat.po"},
     false,
     "rename:2",
     EditorAppends("cat.po"),
     "cat.po",
     {{"cat.po", kEntry + kMore}, {"other.po", "other\r\n"}}},
    // The rename refused as for a mount point: the new text would go into
    // the file itself, which no longer has the name.
    {"OtherOutputSavedBeforeARefusedRename",
     {"cat.po", "other.po"},
     false,
     "rename:1",
     EditorSaves("other.po"),
     "other.po",
     {{"other.po", kSaved}},
     "ORDINEX_FAIL=rename:1:EBUSY"},
    {"BatchFileSavedAfterItsRead",
     {"--in-place", "other.po", "cat.po"},
     false,
     "close:3",
     EditorSaves("cat.po"),
     "cat.po",
     {{"cat.po", kSaved}, {"other.po", "other\r\n"}}},
    // Read again through the output's own handle, after its open: a change
    // made while it is read is found at the rename.
    {"OntoItselfChangedWhileRead",
     {"cat.po", "cat.po"},
     false,
     "read:2",
     EditorAppends("cat.po"),
     "cat.po",
     {{"cat.po", kEntry + kMore}}},
    {"LargeOntoItselfChangedWhileRead",
     {"cat.po", "cat.po"},
     false,
     "read:2",
     EditorAppends("cat.po"),
     "cat.po",
     {{"cat.po", LargeCatalogue(1 << 20) + kMore}},
     "",
     LargeCatalogue(1 << 20)},
    // In place the copy is read again (from the third pread) to count the new
    // text's length: a change made meanwhile is found before the first byte.
    {"LargeInPlaceChangedWhileItsLengthIsCounted",
     {"--in-place", "cat.po"},
     true,
     "pread:3",
     EditorAppends("cat.po"),
     "cat.po",
     {{"cat.po", LargeCatalogue(1 << 20) + kMore}, {"second.po", LargeCatalogue(1 << 20) + kMore}},
     "",
     LargeCatalogue(1 << 20)},
    {"LargeBatchFileChangedWhileRead",
     {"--in-place", "other.po", "cat.po"},
     false,
     "read:4",
     EditorAppends("cat.po"),
     "cat.po",
     {{"cat.po", LargeCatalogue(1 << 20) + kMore}, {"other.po", "other\r\n"}},
     "",
     LargeCatalogue(1 << 20)},
    {"BatchFileInPlaceSavedBeforeItsFirstByte",
     {"--in-place", "other.po", "cat.po"},
     true,
     "flock:4",
     EditorSaves("cat.po"),
     "cat.po",
     {{"cat.po", kSaved}, {"other.po", "other\r\n"}}},
};

class CliSavedInTheGap : public testing::TestWithParam<GapCase> {};

TEST_P(CliSavedInTheGap, LeavesTheOtherProgramsFileAsItWrote)
{
    const GapCase& c = GetParam();
    TTempDir dir;
    WriteFile(dir / "cat.po", c.catalogue);
    WriteFile(dir / "other.po", "other\n");
    fs::create_symlink("cat.po", dir / "link.po");
    if (c.hardLinked)
        fs::create_hard_link(dir / "cat.po", dir / "second.po");
    auto expected = Snapshot(dir.Path());
    for (const auto& [name, content] : c.after)
        expected[name] = content;

    std::vector<std::string> settings = {"ORDINEX_RUN=" + c.moment + ":" + c.command};
    if (!c.failure.empty())
        settings.push_back(c.failure);
    const TProgramRun run = RunProgram(kProgram, c.args, Writing(dir.Path(), settings));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: File \"" + (dir / c.refused) +
                           "\" was replaced by another program while it was converted; it is left as that program "
                           "wrote it.\n");
    const auto after = Snapshot(dir.Path());
    EXPECT_TRUE(after == expected) << "expected:\n" << Listing(expected) << "after:\n" << Listing(after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliSavedInTheGap, testing::ValuesIn(kGaps),
                         [](const auto& info) { return info.param.name; });

// The exchange that found another program's file under the name gives it its
// name back; where that fails, both files are kept, and both names told.
TEST(CliOutputSavedMeanwhile, AFailedExchangeBackNamesWhereTheOtherFileIs)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old\n");
    // The editor saves just before the exchange; the exchange back fails.
    const TProgramRun run = RunProgram(
        kProgram, {"in.po", "out.po"},
        Writing(dir.Path(), {"ORDINEX_RUN=rename:1:" + EditorSaves("out.po"), "ORDINEX_FAIL=rename:2:EIO"}));
    EXPECT_EQ(run.exitCode, 1);
    const std::string now = NameIn(run.err,
                                   "ordinex-convert: File \"" + (dir / "out.po") +
                                       "\" was replaced by another program while it was converted, and that "
                                       "program's file could not be given its name back: it is now ",
                                   ".\n");
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(Snapshot(dir.Path()),
              (std::map<std::string, std::string>{
                  {"in.po", kEntry}, {"out.po", kEntryConverted}, {fs::path(now).filename(), kSaved}}));
}

} // namespace
