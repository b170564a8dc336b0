// ordinex-convert as scripts run it: arguments, exit codes, what it prints.

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/convert/run_program.h"
#include "tests/convert/test_files.h"

namespace {

// The path comes from a macro that the build has to define as a string; without it this file does
// not compile.
const std::string kProgram = ORDINEX_CONVERT_PROGRAM;
const std::string kUsageStart = "Usage: ordinex-convert INPUT OUTPUT\n";

// Runs the program directly, with no shell between, so arguments such as an empty name or a lone
// dash arrive exactly as listed. Tests that need a shell, a time limit or another user call
// RunProgram themselves.
TProgramRun RunCommand(const std::vector<std::string>& args, const TProgramOptions& options = {})
{
    return RunProgram(kProgram, args, options);
}

// ---- Usage ----

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // Only the middle of the first line on stderr: the test puts "ordinex-convert: " before it and
    // a line break after it.
    std::string problem;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in failures instead
// of a dump of the struct.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// None of the files named here is created. Each case must therefore be refused while the arguments
// are read: were a.po opened first, stderr would hold a message about a missing file instead of
// the usage.
const UsageCase kUsageErrors[] = {
    {"NoArguments", {}, "no file names given"},
    {"OneName", {"a.po"}, "expected two file names, INPUT and OUTPUT"},
    {"ThreeNames", {"a.po", "b.po", "c.po"}, "expected two file names, INPUT and OUTPUT"},
    {"InPlaceWithoutFiles", {"--in-place"}, "no file names given"},
    {"UnknownOption", {"--bogus", "a.po", "b.po"}, "unknown option --bogus"},
    {"UnknownShortOption", {"a.po", "-x", "b.po"}, "unknown option -x"},
    {"InPlaceStandardInput", {"--in-place", "a.po", "-"}, "--in-place cannot convert standard input (-)"},
};

class CliUsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageError, PrintsTheUsageOnStderrAndExits2)
{
    const TProgramRun run = RunCommand(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    // The expected text takes the help from a second run of the program, so a change to the help
    // needs no change here. For NoArguments it is "ordinex-convert: no file names given", a line
    // break, then the whole help. HelpGoesToStdout checks what that help contains.
    EXPECT_EQ(run.err, "ordinex-convert: " + GetParam().problem + "\n" + RunCommand({"--help"}).out);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CliUsageError, testing::ValuesIn(kUsageErrors),
                         [](const auto& info) { return info.param.name; });

TEST(CliUsage, HelpGoesToStdout)
{
    // The last two lists would be usage errors without --help, one for having no file and one for
    // having a single name. The help request has to win over both.
    for (const auto& args : {std::vector<std::string>{"--help"}, {"--in-place", "--help"}, {"a", "--help"}}) {
        const TProgramRun run = RunCommand(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.starts_with(kUsageStart)) << run.out;
        EXPECT_NE(run.out.find("--in-place"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

// Output that cannot be written fails the command, whatever it was asked.
TEST(CliUsage, WriteErrorOfHelpOrVersionExits1)
{
    // Two ways for a write to fail: /dev/full accepts the open but refuses each write for lack of
    // space, while >&- starts the program with descriptor 1 closed.
    const struct {
        const char* redirect;
        std::string reason;
    } outputs[] = {{">/dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
    for (const auto& output : outputs)
        for (const char* option : {"--help", "--version"}) {
            // The argument after the script becomes $0, so the program's path reaches the shell as
            // data and may contain spaces. The first script reads "$0" --help >/dev/full, and the
            // shell's exit status is that of the program.
            const TProgramRun run =
                RunProgram("/bin/sh", {"-c", std::string("\"$0\" ") + option + " " + output.redirect, kProgram});
            EXPECT_EQ(run.exitCode, 1) << option << output.redirect;
            EXPECT_EQ(run.err, "ordinex-convert: write error: " + output.reason + "\n");
        }
}

TEST(CliUsage, VersionIsTheProjectVersion)
{
    const TProgramRun run = RunCommand({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "ordinex-convert 1.0.0\n");
    EXPECT_EQ(run.err, "");
}

// ---- Converting ----

TEST(CliConvert, ConvertsSilently)
{
    TTempDir dir;
    WriteFile(dir / "in.po", Fixture("ja.po"));
    const TProgramRun run = RunCommand({dir / "in.po", dir / "out.po"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(ReadFile(dir / "out.po"), Fixture("expected/ja.po"));
}

TEST(CliConvert, DoubleDashEndsTheOptions)
{
    TTempDir dir;
    WriteFile(dir / "-in.po", kEntry);
    // Without the leading "--", -in.po would be an unknown option and --in-place would switch the
    // mode. Here they are the input and the output, given as relative names because a full path
    // would not begin with a dash.
    const TProgramRun run = RunCommand({"--", "-in.po", "--in-place"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "--in-place"), kEntryConverted);
}

TEST(CliConvert, FailurePrintsTheErrorBoxTextAndExits1)
{
    TTempDir dir;
    // Relative names are reported in full, expanded against the folder the command runs in, so
    // missing.po appears with the path of dir before it. The empty name stays empty and does not
    // turn into that folder.
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"missing.po", "out.po"},
         "ordinex-convert: Cannot open file \"" + (dir / "missing.po") + "\". No such file or directory.\n"},
        {{"", "out.po"}, "ordinex-convert: Cannot open file \"\". No such file or directory.\n"},
        {{"in.po", "none/out.po"},
         "ordinex-convert: Cannot create file \"" + (dir / "none/out.po") + "\". No such file or directory.\n"},
        {{"in.po", "/dev/full"}, "ordinex-convert: /dev/full: Stream write error.\n"},
        // Reading a process's memory from its start fails.
        {{"/proc/self/mem", "out.po"}, "ordinex-convert: /proc/self/mem: Stream read error.\n"},
    };
    // The cases with a bad output need a readable input, or they would already stop at opening
    // in.po.
    WriteFile(dir / "in.po", kEntry);
    for (const auto& c : cases) {
        const TProgramRun run = RunCommand(c.args, InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.line);
    }
    // Three of the cases name out.po as output, among them the one whose input opens and only then
    // fails to be read. None of them may leave an output behind.
    EXPECT_FALSE(Exists(dir / "out.po"));
}

TEST(CliConvert, InputLockedByAnotherProcessFailsAtOnce)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    // An flock lock belongs to the open file description, so it conflicts with the one the command
    // opens for itself. If open failed, holder would be -1 and the flock assertion would stop the
    // test.
    const int holder = open((dir / "in.po").c_str(), O_RDWR);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const TProgramRun run = RunCommand({dir / "in.po", dir / "out.po"});
    // The lock is released only after the command has ended, so a command that waited for it
    // instead of failing would be stuck in the line above.
    close(holder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot open file \"" + (dir / "in.po") +
                           "\". The process cannot access the file because it is being used by another process.\n");
}

// ---- Standard streams, pipes and FIFOs ----

TEST(CliStreams, DashIsStandardInputAndOutput)
{
    TTempDir dir;
    WriteFile(dir / "in.po", Fixture("he.po"));
    TProgramOptions fromFile = InFolder(dir.Path());
    fromFile.input = dir / "in.po";
    const struct {
        // The last case shows that "--" ends the options but does not turn a dash into a file
        // name: it still means the standard stream.
        std::vector<std::string> args;
        bool fromStandardInput;
    } cases[] = {{{"-", "-"}, true}, {{"in.po", "-"}, false}, {{"--", "-", "-"}, true}};
    for (const auto& c : cases) {
        const TProgramRun run = RunCommand(c.args, c.fromStandardInput ? fromFile : InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Compared inside EXPECT_TRUE so that a failure prints the size and not two whole
        // catalogues.
        EXPECT_TRUE(run.out == Fixture("expected/he.po")) << run.out.size() << " bytes written";
    }

    const TProgramRun toFile = RunCommand({"-", "out.po"}, fromFile);
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_TRUE(ReadFile(dir / "out.po") == Fixture("expected/he.po"));
    // Exactly in.po and out.po: no file called "-" was created and no temporary file was left.
    EXPECT_EQ(Snapshot(dir.Path()).size(), 2u);
}

TEST(CliStreams, DotSlashDashNamesAFile)
{
    TTempDir dir;
    WriteFile(dir / "-", kEntry);
    // A bare dash would be refused here, since --in-place does not take standard input. With the
    // folder in front it is an ordinary path.
    const TProgramRun run = RunCommand({"--in-place", "./-"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "-"), kEntryConverted);
}

// A reader that goes away ends the command at once with the write error.
TEST(CliStreams, PipeClosedByItsReaderEndsTheCommand)
{
    TTempDir dir;
    // The text has to be far larger than a pipe can buffer, so that the command is still writing
    // when head has taken its 10 bytes and gone.
    WriteFile(dir / "big.po", LargeCatalogue(8 << 20));
    const struct {
        const char* output;
        // How the message names the output: a path as it was given, the dash in words.
        std::string named;
    } outputs[] = {{"/dev/stdout", "/dev/stdout"}, {"-", "standard output"}};
    for (const auto& output : outputs) {
        // A command that never ended would be stopped by timeout, status 124.
        const TProgramRun run = RunProgram(
            "/usr/bin/timeout", {"60", "/bin/bash", "-c", "\"$0\" big.po \"$1\" | head -c 10 >/dev/null; "
                                                          "exit ${PIPESTATUS[0]}",
                                 kProgram, output.output},
            InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 1) << output.output;
        EXPECT_EQ(run.err, "ordinex-convert: " + output.named + ": Stream write error.\n");
    }
}

TEST(CliStreams, FifoWaitsForItsReaderAndGivesItEveryByte)
{
    TTempDir dir;
    const std::string text = LargeCatalogue(1 << 20);
    WriteFile(dir / "in.po", text);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for writing blocks until a reader opens it, and RunCommand returns only when
    // the command has ended. The reader therefore needs its own thread, started first; its delay
    // of a second makes the command wait.
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        received = ReadFile(dir / "fifo");
    });
    const TProgramRun run = RunCommand({"in.po", "fifo"}, InFolder(dir.Path()));
    // Only after the join may received be read here, because the other thread writes it.
    reader.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The same conversion to standard output serves as the reference, so the test is about the
    // bytes getting through the FIFO, not about the conversion.
    const TProgramRun file = RunCommand({"in.po", "-"}, InFolder(dir.Path()));
    EXPECT_TRUE(received == file.out) << received.size() << " bytes received of " << file.out.size();
}

TEST(CliInPlace, GoesOnPastAFailingFileAndExits1)
{
    TTempDir dir;
    WriteFile(dir / "a.po", kEntry);
    WriteFile(dir / "b.po", "msgstr \"%d %s\"\n");
    // The missing file stands between two good ones: a.po shows that earlier work is kept, b.po
    // that the failure did not end the loop.
    const TProgramRun run = RunCommand({"--in-place", "a.po", "missing.po", "b.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot open file \"" + (dir / "missing.po") +
                           "\". No such file or directory.\n");
    EXPECT_EQ(ReadFile(dir / "a.po"), kEntryConverted);
    // Placeholders are numbered in the order they appear, %d as %1 and %s as %2, and the line feed
    // becomes CR LF.
    EXPECT_EQ(ReadFile(dir / "b.po"), "msgstr \"%1 %2\"\r\n");
    EXPECT_FALSE(Exists(dir / "missing.po"));
}

TEST(CliInPlace, ConvertsEveryFileSilently)
{
    TTempDir dir;
    WriteFile(dir / "sq.po", Fixture("sq.po"));
    WriteFile(dir / "he.po", Fixture("he.po"));
    const TProgramRun run = RunCommand({"--in-place", dir / "sq.po", dir / "he.po"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(ReadFile(dir / "sq.po"), Fixture("expected/sq.po"));
    EXPECT_EQ(ReadFile(dir / "he.po"), Fixture("expected/he.po"));
}

// ---- Permissions, which only bind a user other than root ----

// A copy of the program and a folder owned by the unprivileged user `nobody`,
// both where that user can reach them.
class CliAsNobody : public testing::Test {
protected:
    // The usual number of nobody on Linux, used below as the group number too.
    static constexpr uid_t kNobody = 65534;

    void SetUp() override
    {
        // Changing owners and starting a program as another user both take root. A skip in SetUp
        // also keeps the test body from running.
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to run the program as another user";
        // Each round moves to the parent before checking it, so for /tmp/x it checks /tmp and then
        // the root. The temporary folder itself is left out because its mode is set below. Execute
        // permission for others is what lets nobody pass through a folder.
        for (std::filesystem::path folder = dir_.Path(); folder != folder.root_path();) {
            folder = folder.parent_path();
            struct stat status;
            if (stat(folder.c_str(), &status) != 0 || !(status.st_mode & S_IXOTH))
                GTEST_SKIP() << folder << " is closed to other users; set TMPDIR to an open folder";
        }
        ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
        program_ = dir_ / "ordinex-convert";
        std::filesystem::copy_file(kProgram, program_);
        ASSERT_EQ(chmod(program_.c_str(), 0755), 0);
        // The only folder nobody owns, and so the one where the program may create files. Some
        // tests set it to 0555 to take that away.
        work_ = dir_ / "work";
        ASSERT_EQ(mkdir(work_.c_str(), 0755), 0);
        ASSERT_EQ(chown(work_.c_str(), kNobody, kNobody), 0);
    }

    // A file of nobody's in the work folder.
    std::string OwnedFile(const std::string& name, const std::string& text, mode_t mode)
    {
        const std::string path = work_ + '/' + name;
        WriteFile(path, text);
        // Owner and mode are set explicitly on each call, so neither the umask nor an earlier run
        // on the same file matters.
        EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }

    // Relative names in args refer to the work folder. Only the command runs as nobody: the test
    // itself stays root and can read the results whatever their mode.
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
    // The folder belongs to nobody, so the system would allow a new file to be put in place of
    // this one. The test demands that the file's own read-only mode is respected all the same.
    OwnedFile("out.po", "old output\n", 0444);
    const TProgramRun run = RunAsNobody({"in.po", "out.po"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot create file \"" + work_ + "/out.po\". Permission denied.\n");
    EXPECT_EQ(ReadFile(work_ + "/out.po"), "old output\n");
}

TEST_F(CliAsNobody, UnreadableInputCannotBeOpened)
{
    const std::string secret = OwnedFile("secret.po", kEntry, 0600);
    // Mode 0600 shuts nobody out only once the file belongs to root; as its owner, nobody could
    // still read it.
    ASSERT_EQ(chown(secret.c_str(), 0, 0), 0);
    const TProgramRun run = RunAsNobody({"secret.po", "out.po"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot open file \"" + secret + "\". Permission denied.\n");
    EXPECT_FALSE(Exists(work_ + "/out.po"));
}

TEST_F(CliAsNobody, OwnFileIsReplacedAndKeepsItsOwnerAndMode)
{
    OwnedFile("in.po", kEntry, 0644);
    // An unusual mode on purpose: a newly created file would normally get 0644 under the common
    // umask 022, so 0604 afterwards has to come from the old file.
    const std::string out = OwnedFile("out.po", "old output\n", 0604);
    struct stat before, after;
    ASSERT_EQ(stat(out.c_str(), &before), 0);
    const TProgramRun run = RunAsNobody({"in.po", "out.po"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(stat(out.c_str(), &after), 0);
    // A different inode number means that a new file took over the name, which is why owner and
    // mode have to be carried over.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, kNobody);
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{{"in.po", kEntry}, {"out.po", kEntryConverted}}));
}

// A new file could not be given the owner: the file itself is overwritten.
TEST_F(CliAsNobody, FileOfAnotherOwnerIsConvertedInPlace)
{
    OwnedFile("in.po", kEntry, 0644);
    const std::string out = OwnedFile("out.po", "old output\n", 0666);
    // With mode 0666 nobody can still write the contents, but without privileges it could not make
    // a new file belong to root.
    ASSERT_EQ(chown(out.c_str(), 0, 0), 0);
    struct stat before, after;
    ASSERT_EQ(stat(out.c_str(), &before), 0);
    const TProgramRun run = RunAsNobody({"in.po", "out.po"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(stat(out.c_str(), &after), 0);
    // The same inode number shows that the contents were written into the existing file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{{"in.po", kEntry}, {"out.po", kEntryConverted}}));
}

// What `cat >` can write is converted too: beside it, and in place in a
// folder closed to new files, where it cannot be read back.
TEST_F(CliAsNobody, WriteOnlyFileIsConverted)
{
    // With 0755 a new file can be made beside the output; with 0555 none can, so the text has to
    // go into out.po itself. Mode 0200 denies reading even to its owner.
    for (const mode_t folderMode : {0755, 0555}) {
        OwnedFile("in.po", kEntry, 0644);
        OwnedFile("out.po", "old output\n", 0200);
        ASSERT_EQ(chmod(work_.c_str(), folderMode), 0);
        const TProgramRun run = RunAsNobody({"in.po", "out.po"});
        // The folder is opened again right after the run, ahead of the checks, since a failed
        // ASSERT leaves the test at once.
        ASSERT_EQ(chmod(work_.c_str(), 0755), 0);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        struct stat status;
        ASSERT_EQ(stat((work_ + "/out.po").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0200u);
        EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{{"in.po", kEntry}, {"out.po", kEntryConverted}}))
            << "folder mode " << std::oct << folderMode;
    }
}

TEST_F(CliAsNobody, WritableFileInReadOnlyFolderIsConverted)
{
    OwnedFile("cat.po", kEntry, 0644);
    // Closed only after cat.po is in it. No new file can be made beside it, so the converted text
    // must end up in the very file it was read from.
    ASSERT_EQ(chmod(work_.c_str(), 0555), 0);
    const TProgramRun run = RunAsNobody({"--in-place", "cat.po"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{{"cat.po", kEntryConverted}}));
}

} // namespace
