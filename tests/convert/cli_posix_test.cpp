// ordinex-convert on Linux: the failures with their messages, flock locks
// held by another process, and the permissions of another user.

#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/convert/run_command.h"
#include "tests/convert/test_files.h"

namespace {

TEST(CliConvert, FailurePrintsTheErrorBoxTextAndExits1)
{
    TTempDir dir;
    // The names are given relative to the folder the command runs in, while the messages show the
    // full path. /dev/full can be opened but refuses each write, so that case gets past the
    // opening and fails on the stream.
    const std::vector<TFailingRun> cases = {
        {{"missing.po", "out.po"},
         "ordinex-convert: Cannot open file \"" + (dir / "missing.po") + "\". No such file or directory.\n"},
        {{"", "out.po"}, "ordinex-convert: Cannot open file \"\". No such file or directory.\n"},
        {{"in.po", "none/out.po"},
         "ordinex-convert: Cannot create file \"" + (dir / "none/out.po") + "\". No such file or directory.\n"},
        {{"in.po", "/dev/full"}, "ordinex-convert: /dev/full: Stream write error.\n"},
    };
    // The last two cases need a readable input, so that it is the output that fails.
    WriteFile(dir / "in.po", kEntry);
    ExpectFailures(dir.Path(), cases);
    // The first two cases name out.po as their output: a failing input must not leave an empty one
    // behind.
    EXPECT_FALSE(Exists(dir / "out.po"));
}

TEST(CliConvert, InputLockedByAnotherProcessFailsAtOnce)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    const int holder = open((dir / "in.po").c_str(), O_RDWR);
    // A failed open gives -1, on which flock fails too, so this check covers both calls.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    // The lock is held until the close below, so a command that waited for it would never return.
    const TProgramRun run = RunCommand({dir / "in.po", dir / "out.po"});
    close(holder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot open file \"" + (dir / "in.po") +
                           "\". The process cannot access the file because it is being used by another process.\n");
}

// ---- Permissions, which only bind a user other than root ----

// A copy of the program and a folder owned by the unprivileged user `nobody`,
// both where that user can reach them.
class CliAsNobody : public testing::Test {
protected:
    static constexpr uid_t kNobody = 65534;

    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to run the program as another user";
        // Checks each folder above the temporary one up to the root, for /tmp/x first /tmp and
        // then /, as a user needs the search bit on all of them to reach a file. The temporary
        // folder itself is left out because the chmod below opens it.
        for (std::filesystem::path folder = dir_.Path(); folder != folder.root_path();) {
            folder = folder.parent_path();
            struct stat status;
            if (stat(folder.c_str(), &status) != 0 || !(status.st_mode & S_IXOTH))
                GTEST_SKIP() << folder << " is closed to other users; set TMPDIR to an open folder";
        }
        ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
        program_ = dir_ / "ordinex-convert";
        std::filesystem::copy_file(kConvertProgram, program_);
        ASSERT_EQ(chmod(program_.c_str(), 0755), 0);
        work_ = dir_ / "work";
        ASSERT_EQ(mkdir(work_.c_str(), 0755), 0);
        // Owning the folder is what lets nobody create an output in it; dir_ and the program
        // remain root's.
        ASSERT_EQ(chown(work_.c_str(), kNobody, kNobody), 0);
    }

    // A file of nobody's in the work folder.
    std::string OwnedFile(const std::string& name, const std::string& text, mode_t mode)
    {
        const std::string path = work_ + '/' + name;
        WriteFile(path, text);
        // EXPECT and not ASSERT, which can only be used in a function returning void.
        EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }

    TProgramRun RunAsNobody(const std::vector<std::string>& args)
    {
        TProgramOptions options = InFolder(work_);
        options.asUser = kNobody;
        return RunProgram(program_, args, options);
    }

    TTempDir dir_;
    std::string program_, work_;
};

TEST_F(CliAsNobody, ConvertsFilesItMayWrite)
{
    OwnedFile("in.po", kEntry, 0644);
    const TProgramRun run = RunAsNobody({"in.po", "out.po"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(work_ + "/out.po"), kEntryConverted);
}

TEST_F(CliAsNobody, ReadOnlyOutputIsNotCreatedAndStaysAsItWas)
{
    OwnedFile("in.po", kEntry, 0644);
    // Mode 0444 stops even the owner from opening the file for writing. The folder would still let
    // nobody put a new file in its place, so the test pins that the command heeds the file's own
    // mode.
    OwnedFile("out.po", "old output\n", 0444);
    const TProgramRun run = RunAsNobody({"in.po", "out.po"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot create file \"" + work_ + "/out.po\". Permission denied.\n");
    EXPECT_EQ(ReadFile(work_ + "/out.po"), "old output\n");
}

TEST_F(CliAsNobody, UnreadableInputCannotBeOpened)
{
    const std::string secret = OwnedFile("secret.po", kEntry, 0600);
    // With mode 0600 the file is closed to nobody once root owns it.
    ASSERT_EQ(chown(secret.c_str(), 0, 0), 0);
    const TProgramRun run = RunAsNobody({"secret.po", "out.po"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot open file \"" + secret + "\". Permission denied.\n");
    EXPECT_FALSE(Exists(work_ + "/out.po"));
}

TEST_F(CliAsNobody, WritableFileInReadOnlyFolderIsConverted)
{
    OwnedFile("cat.po", kEntry, 0644);
    // Without write permission on the folder no temporary file can be made beside cat.po, so the
    // new text has to go into the file itself.
    ASSERT_EQ(chmod(work_.c_str(), 0555), 0);
    const TProgramRun run = RunAsNobody({"--in-place", "cat.po"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The whole folder is compared, which also shows that nothing was left next to the catalogue.
    EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{{"cat.po", kEntryConverted}}));
}

} // namespace
