// ordinex-convert never leaves an output that is neither its old text nor the
// new one: killed at any moment, a system call failing on the way, or ended
// by Ctrl-C, SIGTERM or SIGHUP.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/convert/run_program.h"
#include "tests/convert/test_files.h"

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

// The temporary files a killed run may leave: hidden, named after the output.
std::vector<std::string> Leftovers(const std::string& folder, const std::string& output)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("." + output + "."))
            names.push_back(entry.path().string());
    }
    return names;
}

// The command with the preloaded library that disturbs its system calls,
// set by `settings` (see fail_calls.cpp).
TProgramOptions Writing(const std::string& folder, const std::vector<std::string>& settings)
{
    TProgramOptions options = InFolder(folder);
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.environment = {
        "LD_PRELOAD=" ORDINEX_FAIL_CALLS_LIBRARY,
        // A sanitized build accepts a library loaded before its runtime.
        std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0",
    };
    options.environment.insert(options.environment.end(), settings.begin(), settings.end());
    return options;
}

// The command with one call made to fail.
TProgramOptions Failing(const std::string& folder, const std::string& failure)
{
    return Writing(folder, {"ORDINEX_FAIL=" + failure});
}

// ---- Killed with SIGKILL at moments spread over the whole run ----

struct KillCase {
    const char* name;
    bool ontoItself;
    bool slowWrites; // each 64 KiB written waits 1 ms: more kills land while it writes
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
    const auto reset = [&] {
        WriteFile(input, BigCatalogue());
        if (!GetParam().ontoItself)
            WriteFile(output, oldText);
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
        EXPECT_TRUE(now == oldText || now == newText)
            << "killed after " << i << "/" << kKills << " of the run: " << now.size() << " bytes, neither old ("
            << oldText.size() << ") nor new (" << newText.size() << ")";
        keptOld += now == oldText;
        gotNew += now == newText;
        for (const std::string& left : Leftovers(dir.Path(), fs::path(output).filename()))
            fs::remove(left);
        ASSERT_EQ(Snapshot(dir.Path()).size(), GetParam().ontoItself ? 1u : 2u);
    }
    // The kills fell before the end as well as after it.
    EXPECT_GT(keptOld, 0);
    EXPECT_EQ(keptOld + gotNew, kKills);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliKilled,
                         testing::Values(KillCase{"OntoItself", true, false},
                                         KillCase{"IntoAnotherFile", false, false},
                                         KillCase{"OntoItselfWritingSlowly", true, true},
                                         KillCase{"IntoAnotherFileWritingSlowly", false, true}),
                         [](const auto& info) { return info.param.name; });

// ---- A system call that fails on the way ----

struct FailureCase {
    const char* name;
    std::string failure;   // ORDINEX_FAIL
    std::string output;    // in.po: onto itself
    bool hardLinked;       // the output has a second name: written in place
    std::string message;   // "@" stands for the folder
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailures[] = {
    {"WriteBesideAnotherFile", "write:3:ENOSPC", "out.po", false, "@/out.po: Stream write error."},
    {"WriteBesideItself", "write:3:ENOSPC", "in.po", false, "@/in.po: Stream write error."},
    {"WriteOfANewFile", "write:3:ENOSPC", "new.po", false, "@/new.po: Stream write error."},
    {"WriteInPlaceOntoItself", "write:3:ENOSPC", "in.po", true, "@/in.po: Stream write error."},
    {"WriteInPlaceIntoAnotherFile", "write:3:EIO", "out.po", true, "@/out.po: Stream write error."},
    {"FlushBeside", "fsync:1:EIO", "out.po", false, "@/out.po: Stream write error."},
    {"FlushInPlace", "fsync:1:EIO", "in.po", true, "@/in.po: Stream write error."},
    {"Rename", "rename:1:EIO", "in.po", false, "@/in.po: Stream write error."},
    {"ReserveInPlace", "posix_fallocate:1:ENOSPC", "in.po", true, "@/in.po: Stream write error."},
    {"InputLock", "flock:1:EIO", "out.po", false, "Cannot open file \"@/in.po\". Input/output error."},
    {"OutputLock", "flock:2:EIO", "out.po", false, "Cannot create file \"@/out.po\". Input/output error."},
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
    EXPECT_EQ(run.err, "ordinex-convert: " + dir.Path() + "/out.po: Stream write error.\n");
    EXPECT_EQ(ReadFile(dir / "out.po"), kEntryConverted);
}

// A call interrupted by a signal is made again.
TEST(CliCallInterrupted, IsRetried)
{
    for (const char* failure : {"flock:1:EINTR", "flock:2:EINTR", "posix_fallocate:1:EINTR"}) {
        TTempDir dir;
        WriteFile(dir / "in.po", kEntry);
        WriteFile(dir / "out.po", "old\n");
        const TProgramRun run = RunProgram(kProgram, {"in.po", "out.po"}, Failing(dir.Path(), failure));
        EXPECT_EQ(run.exitCode, 0) << failure << ": " << run.err;
        EXPECT_EQ(ReadFile(dir / "out.po"), kEntryConverted) << failure;
    }
}

// ---- Ended by a signal while it writes ----

class CliEndedBySignal : public testing::TestWithParam<int> {};

TEST_P(CliEndedBySignal, RemovesItsTemporaryFile)
{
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

INSTANTIATE_TEST_SUITE_P(Signals, CliEndedBySignal, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
