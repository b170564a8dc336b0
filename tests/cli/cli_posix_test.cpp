// ordinex-convert on Linux: write errors of its output, the failures with
// their messages, the findings of --check on names and at scale, flock locks held by another process, pipes and FIFOs,
// and the permissions of another user.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/support/test_files.h"

namespace {

TEST(CliUsage, WriteErrorOfHelpOrVersionExits1)
{
    const struct {
        const char* redirect;
        std::string reason;
    } outputs[] = {{">/dev/full", "No space left on device"}, {">&-", "Bad file descriptor"}};
    for (const auto& output : outputs)
        for (const char* option : {"--help", "--version"}) {
            const TProgramRun run = RunProgram(
                "/bin/sh", {"-c", std::string("\"$0\" ") + option + " " + output.redirect, kConvertProgram});
            EXPECT_EQ(run.exitCode, 1) << option << output.redirect;
            EXPECT_EQ(run.err, "ordinex-convert: write error: " + output.reason + "\n");
        }
}

TEST(CliConvert, FailurePrintsTheErrorBoxTextAndExits1)
{
    TTempDir dir;
    const std::vector<TFailingRun> cases = {
        {{"missing.po", "out.po"},
         "ordinex-convert: Cannot open file \"" + (dir / "missing.po") + "\". No such file or directory.\n"},
        {{"", "out.po"}, "ordinex-convert: Cannot open file \"\". No such file or directory.\n"},
        {{"in.po", "none/out.po"},
         "ordinex-convert: Cannot create file \"" + (dir / "none/out.po") + "\". No such file or directory.\n"},
        {{"in.po", "/dev/full"}, "ordinex-convert: /dev/full: Stream write error.\n"},
        // Every message is one line, whatever the name holds.
        {{"new\nline\x1b.po", "out.po"},
         "ordinex-convert: Cannot open file \"" + (dir / "new\\nline\\x1b.po") + "\". No such file or directory.\n"},
        // Reading a process's memory from its start fails.
        {{"/proc/self/mem", "out.po"}, "ordinex-convert: /proc/self/mem: Stream read error.\n"},
    };
    WriteFile(dir / "in.po", kEntry);
    ExpectFailures(dir.Path(), cases);
    EXPECT_FALSE(Exists(dir / "out.po"));
}

TEST(CliConvert, InputLockedByAnotherProcessFailsAtOnce)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    const int holder = open((dir / "in.po").c_str(), O_RDWR);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const TProgramRun run = RunCommand({dir / "in.po", dir / "out.po"});
    close(holder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot open file \"" + (dir / "in.po") +
                           "\". The process cannot access the file because it is being used by another process.\n");
}

// ---- --check ----

// A finding is one line whatever the file's name holds.
TEST(CliCheck, ControlCharactersOfANameAreEscapedInItsFindings)
{
    TTempDir dir;
    WriteFile(dir / "de\n\x1b[1m.po", "msgid \"%s has %d files\"\nmsgstr \"%d Dateien in %s\"\n");
    const TProgramRun run = RunCommand({"--check", "de\n\x1b[1m.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              "de\\n\\x1b[1m.po:2: warning: msgstr has %d, %s; msgid has %s, %d: after renumbering %1 and %2 would "
              "name each other's arguments\n"
              "de\\n\\x1b[1m.po: not converted (2 lines would change; the first is line 1)\n");
}

// The findings are written as they are found, not gathered: a million
// of them (114 MB of text) fit in a 100 MB address space.
TEST(CliCheck, FindingsAreNotKeptToTheEnd)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
#endif
    TTempDir dir;
    std::string text;
    for (int i = 0; i < 1000000; ++i)
        text += "msgstr \"%1$s\"\n";
    WriteFile(dir / "many.po", text);
    const TProgramRun run = RunProgram(
        "/bin/sh", {"-c", "ulimit -v 100000 && \"$0\" --check many.po | wc -l", kConvertProgram}, InFolder(dir.Path()));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "1000001\n");
}

// ---- Pipes and FIFOs ----

// A reader that goes away ends the command at once with the write error.
TEST(CliStreams, PipeClosedByItsReaderEndsTheCommand)
{
    TTempDir dir;
    WriteFile(dir / "big.po", LargeCatalogue(8 << 20));
    const struct {
        const char* output;
        std::string named;
    } outputs[] = {{"/dev/stdout", "/dev/stdout"}, {"-", "standard output"}};
    for (const auto& output : outputs) {
        // A command that never ended would be stopped by timeout, status 124.
        const TProgramRun run = RunProgram("/usr/bin/timeout",
                                           {"60", "/bin/bash", "-c",
                                            "\"$0\" big.po \"$1\" | head -c 10 >/dev/null; "
                                            "exit ${PIPESTATUS[0]}",
                                            kConvertProgram, output.output},
                                           InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 1) << output.output;
        EXPECT_EQ(run.err, "ordinex-convert: " + output.named + ": Stream write error.\n");
    }
}

// A backup is no more open to others than its file, whatever the umask,
// and an earlier one more open is closed.
TEST(CliBackup, HasThePermissionsOfItsFile)
{
    TTempDir dir;
    WriteFile(dir / "new.po", kEntry);
    WriteFile(dir / "old.po", kEntry);
    WriteFile(dir / "old.po~", "an earlier backup\n");
    ASSERT_EQ(chmod((dir / "new.po").c_str(), 0640), 0);
    ASSERT_EQ(chmod((dir / "old.po").c_str(), 0600), 0);
    ASSERT_EQ(chmod((dir / "old.po~").c_str(), 0666), 0);
    const TProgramRun run = RunProgram(
        "/bin/sh", {"-c", "umask 0; exec \"$0\" -b --in-place new.po old.po", kConvertProgram}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto mode = [&](const std::string& name) {
        struct stat status {};
        EXPECT_EQ(stat((dir / name).c_str(), &status), 0) << name;
        return status.st_mode & 07777;
    };
    EXPECT_EQ(mode("new.po~"), 0640u);
    EXPECT_EQ(mode("old.po~"), 0600u);
    EXPECT_EQ(ReadFile(dir / "old.po~"), kEntry);
}

// gettext's own check judges the converted entries again once they are
// marked qt-format; marked c-format, %1 reads as a broken C conversion.
TEST(CliFormatFlags, MsgfmtChecksTheConvertedCatalogue)
{
    TTempDir dir;
    WriteFile(dir / "de.po",
              "msgid \"\"\n"
              "msgstr \"\"\n"
              "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
              "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
              "\n"
              "#: src/copy.c:10\n"
              "#, c-format\n"
              "msgid \"Copied %s to %s\"\n"
              "msgstr \"Nach %2$s kopiert: %1$s\"\n"
              "\n"
              "#, c-format\n"
              "msgid \"%d%% done\"\n"
              "msgstr \"%d%% fertig\"\n"
              "\n"
              "#, c-format\n"
              "msgid \"%d file in %s\"\n"
              "msgid_plural \"%d files in %s\"\n"
              "msgstr[0] \"%d Datei in %s\"\n"
              "msgstr[1] \"%d Dateien in %s\"\n"
              "\n"
              "#, no-c-format\n"
              "msgid \"100% sure of %s\"\n"
              "msgstr \"100% sicher: %s\"\n"
              "\n"
              "#, c-format\n"
              "msgid \"%ld bytes\"\n"
              "msgstr \"%ld Bytes\"\n");
    const auto msgfmt = [&](const std::string& name) {
        return RunProgram("/usr/bin/msgfmt", {"--check-format", "-o", "/dev/null", name}, InFolder(dir.Path()));
    };
    ASSERT_EQ(msgfmt("de.po").exitCode, 0) << msgfmt("de.po").err;
    const struct {
        std::vector<std::string> options;
        int msgfmtStatus;
    } cases[] = {
        {{"--positional"}, 1},
        {{"--positional", "--format-flags"}, 0},
        {{"--positional", "--format-flags", "--keep-no-c-format"}, 0},
        {{"--positional", "--format-flags", "--line-breaks=lf"}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"de.po", "out.po"});
        ASSERT_EQ(RunCommand(args, InFolder(dir.Path())).exitCode, 0);
        const TProgramRun run = msgfmt("out.po");
        EXPECT_EQ(run.exitCode, c.msgfmtStatus) << c.options.back() << ": " << run.err;
    }
}

// A pipe, a device or a folder given to --in-place is wrong usage: nothing
// is converted, not even the regular files beside it.
TEST(CliInPlace, RefusesWhatIsNoRegularFile)
{
    TTempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    WriteFile(dir / "a.po", kEntry);
    ASSERT_EQ(mkfifo((dir / "fi\nfo").c_str(), 0600), 0);
    for (const std::string name : {"/dev/stdin", "/dev/null", "fifo", ".", "fi\nfo"}) {
        const TProgramRun run = RunProgram(
            "/bin/sh", {"-c", "echo 'msgid \"%s\"' | \"$0\" --in-place a.po \"$1\"", kConvertProgram, name},
            InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 2) << name;
        const std::string shown = name == "fi\nfo" ? "fi\\nfo" : name;
        EXPECT_EQ(run.err,
                  "ordinex-convert: --in-place converts regular files only, and " + shown + " is not one\n" + kTryHelp);
    }
    EXPECT_EQ(ReadFile(dir / "a.po"), kEntry);
}

TEST(CliStreams, FifoWaitsForItsReaderAndGivesItEveryByte)
{
    TTempDir dir;
    const std::string text = LargeCatalogue(1 << 20);
    WriteFile(dir / "in.po", text);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        received = ReadFile(dir / "fifo");
    });
    const TProgramRun run = RunCommand({"in.po", "fifo"}, InFolder(dir.Path()));
    reader.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const TProgramRun file = RunCommand({"in.po", "-"}, InFolder(dir.Path()));
    EXPECT_TRUE(received == file.out) << received.size() << " bytes received of " << file.out.size();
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
        cache_ = dir_ / "cache";
        for (const std::string& folder : {work_, cache_}) {
            ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
            ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
        }
    }

    // A file of nobody's in the work folder.
    std::string OwnedFile(const std::string& name, const std::string& text, mode_t mode)
    {
        const std::string path = work_ + '/' + name;
        WriteFile(path, text);
        EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }

    // `failure`: a call made to fail (ORDINEX_FAIL of fail_calls.cpp).
    TProgramRun RunAsNobody(const std::vector<std::string>& args, const std::string& failure = "")
    {
        TProgramOptions options = NobodysOptions();
        if (!failure.empty()) {
            const std::string library = dir_ / "fail_calls.so";
            if (!Exists(library))
                std::filesystem::copy_file(ORDINEX_FAIL_CALLS_LIBRARY, library);
            const char* asan = std::getenv("ASAN_OPTIONS");
            options.environment.push_back("LD_PRELOAD=" + library);
            // A sanitized build accepts a library loaded before its runtime.
            options.environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                                          ":verify_asan_link_order=0");
            options.environment.push_back("ORDINEX_FAIL=" + failure);
        }
        return RunProgram(program_, args, options);
    }

    // The same with no task beside the command's own: a thread cannot be started.
    TProgramRun RunAsNobodyAlone(const std::vector<std::string>& args)
    {
        std::vector<std::string> limited = {"--nproc=1", program_};
        limited.insert(limited.end(), args.begin(), args.end());
        TProgramOptions options = NobodysOptions();
        // A sanitized build's leak check at the end needs a thread of its own.
        const char* asan = std::getenv("ASAN_OPTIONS");
        options.environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
        return RunProgram(kPrlimit, limited, options);
    }

    TProgramOptions NobodysOptions() const
    {
        TProgramOptions options = InFolder(work_);
        options.asUser = kNobody;
        options.environment = {"XDG_CACHE_HOME=" + cache_};
        return options;
    }

    static constexpr const char* kPrlimit = "/usr/bin/prlimit";

    // The files left in the cache folder, listed.
    std::string CopiesLeft() const
    {
        auto left = Snapshot(cache_);
        left.erase("ordinex");
        return Listing(left);
    }

    TTempDir dir_;
    std::string program_, work_, cache_; // cache_: the user's cache folder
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
    OwnedFile("out.po", "old output\n", 0444);
    const TProgramRun run = RunAsNobody({"in.po", "out.po"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot create file \"" + work_ + "/out.po\". Permission denied.\n");
    EXPECT_EQ(ReadFile(work_ + "/out.po"), "old output\n");
}

TEST_F(CliAsNobody, UnreadableInputCannotBeOpened)
{
    const std::string secret = OwnedFile("secret.po", kEntry, 0600);
    ASSERT_EQ(chown(secret.c_str(), 0, 0), 0);
    const TProgramRun run = RunAsNobody({"secret.po", "out.po"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot open file \"" + secret + "\". Permission denied.\n");
    EXPECT_FALSE(Exists(work_ + "/out.po"));
}

TEST_F(CliAsNobody, OwnFileIsReplacedAndKeepsItsOwnerAndMode)
{
    OwnedFile("in.po", kEntry, 0644);
    const std::string out = OwnedFile("out.po", "old output\n", 0604);
    struct stat before, after;
    ASSERT_EQ(stat(out.c_str(), &before), 0);
    const TProgramRun run = RunAsNobody({"in.po", "out.po"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(stat(out.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{{"in.po", kEntry}, {"out.po", kEntryConverted}}));
}

// Writing clears the set-user-ID and set-group-ID bits where the writer is
// not root: they are given back once the new text is on the disk, replaced
// beside the file or overwritten in place. Where this user could not give
// them back (not the owner, or not of the file's group) the file is left as
// it was, and the message says why. An overwrite rolled back gives them back too.
TEST_F(CliAsNobody, SetIdBitsAreKeptOrTheFileIsLeftAsItWas)
{
    const std::string refused = "Its set-user-ID or set-group-ID bit cannot be kept by this user; it is left as it was";
    const struct {
        const char* name;
        mode_t mode;
        uid_t owner;
        gid_t group;
        bool hardLinked; // overwritten in place
        bool ontoItself; // --in-place cat.po; else in.po cat.po
        std::string failure;
        std::string message; // none: converted
    } cases[] = {
        {"ReplacedSetUserId", 04755, kNobody, kNobody, false, false, "", ""},
        {"ReplacedSetGroupId", 02755, kNobody, kNobody, false, true, "", ""},
        {"ReplacedBoth", 06755, kNobody, kNobody, false, true, "", ""},
        {"InPlaceBoth", 06755, kNobody, kNobody, true, true, "", ""},
        {"InPlaceFromAnotherFile", 04755, kNobody, kNobody, true, false, "", ""},
        {"InPlaceRolledBack", 06755, kNobody, kNobody, true, true, "ftruncate:1:EIO", "Stream write error"},
        {"AnotherOwnersFile", 06777, 0, 0, false, false, "", refused},
        {"GroupNotTheUsers", 02775, kNobody, 0, false, true, "", refused},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(work_);
        ASSERT_EQ(mkdir(work_.c_str(), 0755), 0);
        ASSERT_EQ(chown(work_.c_str(), kNobody, kNobody), 0);
        OwnedFile("in.po", kEntry, 0644);
        const std::string cat = OwnedFile("cat.po", kEntry, c.mode);
        ASSERT_EQ(chown(cat.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(cat.c_str(), c.mode), 0); // a change of owner clears the bits
        if (c.hardLinked) {
            ASSERT_EQ(link(cat.c_str(), (work_ + "/second.po").c_str()), 0);
        }
        struct stat before, after;
        ASSERT_EQ(stat(cat.c_str(), &before), 0);
        const TProgramRun run = RunAsNobody(c.ontoItself ? std::vector<std::string>{"--in-place", "cat.po"}
                                                         : std::vector<std::string>{"in.po", "cat.po"},
                                            c.failure);
        ASSERT_EQ(stat(cat.c_str(), &after), 0);
        const bool converted = c.message.empty();
        EXPECT_EQ(run.exitCode, converted ? 0 : 1) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, converted ? "" : "ordinex-convert: " + cat + ": " + c.message + ".\n") << c.name;
        EXPECT_EQ(after.st_mode & 07777, c.mode) << c.name << ": mode " << std::oct << (after.st_mode & 07777);
        EXPECT_EQ(after.st_uid, c.owner) << c.name;
        EXPECT_EQ(after.st_ino == before.st_ino, c.hardLinked || !converted) << c.name;
        EXPECT_EQ(ReadFile(cat), converted ? kEntryConverted : kEntry) << c.name;
        EXPECT_EQ(Snapshot(work_).size(), 2u + c.hardLinked) << c.name << ":\n" << Listing(Snapshot(work_));
        EXPECT_EQ(CopiesLeft(), "") << c.name;
    }
}

// A new file could not be given the owner: the file itself is overwritten.
TEST_F(CliAsNobody, FileOfAnotherOwnerIsConvertedInPlace)
{
    OwnedFile("in.po", kEntry, 0644);
    const std::string out = OwnedFile("out.po", "old output\n", 0666);
    ASSERT_EQ(chown(out.c_str(), 0, 0), 0);
    struct stat before, after;
    ASSERT_EQ(stat(out.c_str(), &before), 0);
    const TProgramRun run = RunAsNobody({"in.po", "out.po"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(stat(out.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{{"in.po", kEntry}, {"out.po", kEntryConverted}}));
}

// What `cat >` can write is converted beside it. In place, in a folder
// closed to new files, its old text cannot be read to be kept: it is refused.
TEST_F(CliAsNobody, WriteOnlyFileIsConvertedBesideItOnly)
{
    for (const mode_t folderMode : {0755, 0555}) {
        OwnedFile("in.po", kEntry, 0644);
        OwnedFile("out.po", "old output\n", 0200);
        ASSERT_EQ(chmod(work_.c_str(), folderMode), 0);
        const TProgramRun run = RunAsNobody({"in.po", "out.po"});
        ASSERT_EQ(chmod(work_.c_str(), 0755), 0);
        const bool beside = folderMode == 0755;
        EXPECT_EQ(run.exitCode, beside ? 0 : 1) << run.err;
        if (!beside) {
            EXPECT_EQ(run.err, "ordinex-convert: " + work_ + "/out.po: Stream write error.\n");
        }
        struct stat status;
        ASSERT_EQ(stat((work_ + "/out.po").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0200u);
        EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{
                                       {"in.po", kEntry}, {"out.po", beside ? kEntryConverted : "old output\n"}}))
            << "folder mode " << std::oct << folderMode;
        EXPECT_EQ(CopiesLeft(), "");
    }
}

// An output whose old text cannot be read cannot be backed up: it is left.
TEST_F(CliAsNobody, WriteOnlyFileIsNotConvertedWithABackup)
{
    OwnedFile("in.po", kEntry, 0644);
    OwnedFile("out.po", "old output\n", 0200);
    const TProgramRun run = RunAsNobody({"-b", "in.po", "out.po"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot open file \"" + work_ + "/out.po\". Permission denied.\n");
    EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{{"in.po", kEntry}, {"out.po", "old output\n"}}));
}

// The old text is kept in the user's cache folder while it is overwritten.
TEST_F(CliAsNobody, WritableFileInReadOnlyFolderIsConverted)
{
    OwnedFile("cat.po", kEntry, 0644);
    ASSERT_EQ(chmod(work_.c_str(), 0555), 0);
    const TProgramRun run = RunAsNobody({"--in-place", "cat.po"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{{"cat.po", kEntryConverted}}));
    EXPECT_EQ(CopiesLeft(), "");
}

// Standard input into a file with a second name in a folder closed to new
// files: no hidden file can hold the new text first, so the input is read
// whole, and the file overwritten in place from it, its old text kept in
// the cache folder meanwhile.
TEST_F(CliAsNobody, StandardInputIntoALinkedFileInReadOnlyFolderIsConverted)
{
    const std::string text = LargeCatalogue(std::size_t{2} << 20),
                      converted = LargeCatalogueConverted(std::size_t{2} << 20);
    OwnedFile("in.po", text, 0644);
    const std::string out = OwnedFile("out.po", kEntry, 0644);
    ASSERT_EQ(link(out.c_str(), (work_ + "/second.po").c_str()), 0);
    ASSERT_EQ(chmod(work_.c_str(), 0555), 0);
    TProgramOptions options = NobodysOptions();
    options.input = work_ + "/in.po";
    const TProgramRun run = RunProgram(program_, {"-", "out.po"}, options);
    ASSERT_EQ(chmod(work_.c_str(), 0755), 0);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto after = Snapshot(work_);
    EXPECT_TRUE(after ==
                (std::map<std::string, std::string>{{"in.po", text}, {"out.po", converted}, {"second.po", converted}}))
        << after.size() << " files";
    EXPECT_EQ(CopiesLeft(), "");
}

// In a folder closed to new files, a large catalogue is overwritten in place
// a part at a time, from its copy in the cache folder, with entries judged
// whole too. A read of that copy that fails once the file has changed (the
// last of the writing pass) puts the old text back; no copy is left.
TEST_F(CliAsNobody, LargeFileInReadOnlyFolderIsOverwrittenInParts)
{
    constexpr std::size_t kBig = 3 << 20;
    const std::string big = LargeCatalogue(kBig), converted = LargeCatalogueConverted(kBig);
    // A read a MiB at a time makes the copy; then, with the text in one
    // part, two count and two write: the last finds the end, the new text
    // written by then.
    const std::size_t copyReads = (big.size() + (1 << 20) - 1) >> 20;
    const struct {
        std::vector<std::string> args;
        std::string failure;
    } cases[] = {
        {{"--in-place", "cat.po"}, ""},
        {{"--in-place", "--keep-no-c-format", "cat.po"}, ""},
        {{"--in-place", "cat.po"}, "pread:" + std::to_string(copyReads + 4) + ":EIO"},
    };
    for (const auto& c : cases) {
        OwnedFile("cat.po", big, 0644);
        ASSERT_EQ(chmod(work_.c_str(), 0555), 0);
        const TProgramRun run = RunAsNobody(c.args, c.failure);
        ASSERT_EQ(chmod(work_.c_str(), 0755), 0);
        if (c.failure.empty()) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, "ordinex-convert: " + work_ + "/cat.po: Stream read error.\n");
        }
        EXPECT_TRUE(Snapshot(work_) ==
                    (std::map<std::string, std::string>{{"cat.po", c.failure.empty() ? converted : big}}))
            << c.args[1] << " " << c.failure << ":\n"
            << Listing(Snapshot(work_));
        EXPECT_EQ(CopiesLeft(), "");
    }
}

// Without a cache folder to keep the old text in, nothing is overwritten.
TEST_F(CliAsNobody, FileInReadOnlyFolderWithoutCacheFolderIsLeftAsItWas)
{
    OwnedFile("cat.po", kEntry, 0644);
    ASSERT_EQ(chmod(cache_.c_str(), 0555), 0);
    ASSERT_EQ(chmod(work_.c_str(), 0555), 0);
    const TProgramRun run = RunAsNobody({"--in-place", "cat.po"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: " + work_ + "/cat.po: Stream write error.\n");
    EXPECT_EQ(Snapshot(work_), (std::map<std::string, std::string>{{"cat.po", kEntry}}));
}

// Under a limit on processes no thread can be started beside the command
// (root is not bound by it): large files are converted whole all the same.
TEST_F(CliAsNobody, WithoutThreadsConvertsLargeFilesWhole)
{
    if (!std::filesystem::exists(kPrlimit))
        GTEST_SKIP() << "needs " << kPrlimit;
    constexpr std::size_t kBig = 2 << 20;
    const std::string big = LargeCatalogue(kBig), converted = LargeCatalogueConverted(kBig);
    for (const char* name : {"in.po", "a.po", "b.po"})
        OwnedFile(name, big, 0644);
    const TProgramRun one = RunAsNobodyAlone({"in.po", "out.po"});
    EXPECT_EQ(one.exitCode, 0) << one.err;
    const TProgramRun batch = RunAsNobodyAlone({"--in-place", "a.po", "b.po"});
    EXPECT_EQ(batch.exitCode, 0) << batch.err;
    EXPECT_TRUE(Snapshot(work_) ==
                (std::map<std::string, std::string>{
                    {"in.po", big}, {"out.po", converted}, {"a.po", converted}, {"b.po", converted}}))
        << Listing(Snapshot(work_));
}

// The new text has its name, but the folder cannot be opened to make that
// durable: that is a failure too.
TEST_F(CliAsNobody, FolderThatCannotBeFlushedFails)
{
    OwnedFile("in.po", kEntry, 0644);
    OwnedFile("out.po", "old output\n", 0644);
    ASSERT_EQ(chmod(work_.c_str(), 0300), 0);
    const TProgramRun run = RunAsNobody({"in.po", "out.po"});
    ASSERT_EQ(chmod(work_.c_str(), 0755), 0);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: " + work_ + "/out.po: Stream write error. Permission denied.\n");
    EXPECT_EQ(ReadFile(work_ + "/out.po"), kEntryConverted);
}

} // namespace
