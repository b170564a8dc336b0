// Standard input, or a pipe, into a file that must be overwritten in place
// (it has a second name): read once, its length unknown until it ends, the
// new text waits in a hidden file beside the output and goes in from there.
// Byte for byte what any other run makes, in bounded memory; the file keeps
// its old text whatever fails, kills the run or saves the file meanwhile.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/cli/preloaded_calls.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = ORDINEX_CONVERT_PROGRAM;
const std::string kSecondName = "second name.po";

// A named pipe, in a folder of its own, that a thread fills with `text` once
// a reader opens it, then closes: the program's standard input
// (TProgramOptions::input) or its input named. A program must open it.
class TPipe {
public:
    explicit TPipe(std::string text) : text_(std::move(text)), path_(dir_ / "pipe")
    {
        std::signal(SIGPIPE, SIG_IGN); // a program that ends early closes its end
        if (mkfifo(path_.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed");
        writer_ = std::thread([this] {
            const int fd = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            opened_.set_value();
            for (std::size_t at = 0; fd >= 0 && at < text_.size();) {
                const ssize_t done = write(fd, text_.data() + at, text_.size() - at);
                if (done < 0 && errno == EINTR)
                    continue;
                if (done < 0)
                    break; // EPIPE: the program is gone
                at += static_cast<std::size_t>(done);
            }
            if (fd >= 0)
                close(fd);
        });
    }
    ~TPipe() { writer_.join(); }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;

    const std::string& Path() const { return path_; }
    // Once: the program has its end open.
    void WaitUntilOpened() { opened_.get_future().wait(); }

private:
    TTempDir dir_;
    std::string text_, path_;
    std::promise<void> opened_;
    std::thread writer_;
};

// out.po with `oldText` and a second name, which makes it overwritten in place.
void LinkedOutput(const TTempDir& dir, const std::string& oldText)
{
    WriteFile(dir / "out.po", oldText);
    ASSERT_EQ(chmod((dir / "out.po").c_str(), 0640), 0);
    ASSERT_EQ(link((dir / "out.po").c_str(), (dir / kSecondName).c_str()), 0);
}

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What ordinex-convert makes of `text` written to a new file.
std::string ConvertedBesideIt(const std::string& text)
{
    TTempDir dir;
    WriteFile(dir / "in.po", text);
    const TProgramRun run = RunProgram(kProgram, {"in.po", "out.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadFile(dir / "out.po");
}

const std::string& Catalogue()
{
    static const std::string text = LargeCatalogue(std::size_t{1} << 20);
    return text;
}

const std::string& CatalogueConverted()
{
    static const std::string text = ConvertedBesideIt(Catalogue());
    return text;
}

// `cat big.po | ordinex-convert - out.po`, the input larger than all the
// memory the command may have: the file, under both names, is what a new
// file gets, and keeps its inode, links and mode; nothing is left beside it.
TEST(CliPipedInPlace, ConvertsAnInputLargerThanItsMemory)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
#endif
    constexpr std::uint64_t kMemory = std::uint64_t{64} << 20;
    TTempDir dir;
    WriteFile(dir / "in.po", LargeCatalogue(std::size_t{96} << 20));
    ASSERT_EQ(RunProgram(kProgram, {"in.po", "expected.po"}, InFolder(dir.Path())).exitCode, 0);
    LinkedOutput(dir, Fixture("sq.po"));
    struct stat before, after;
    ASSERT_EQ(stat((dir / "out.po").c_str(), &before), 0);

    TProgramOptions bounded = InFolder(dir.Path());
    bounded.memoryLimit = kMemory;
    const TProgramRun run = RunProgram("/bin/sh", {"-c", "cat in.po | exec \"$0\" - out.po", kProgram}, bounded);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string expected = ReadFile(dir / "expected.po");
    EXPECT_TRUE(ReadFile(dir / "out.po") == expected);
    EXPECT_TRUE(ReadFile(dir / kSecondName) == expected);
    ASSERT_EQ(stat((dir / "out.po").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"in.po", "expected.po", "out.po", kSecondName}));
}

// Every call of each kind made to fail in turn, from the first until a run
// gets through: the hidden file's writes and flush, the copy of the old text,
// the reservation, the writes, length and flush of the file itself, the reads
// of the hidden file and of the input. Each failing run says so, as a run
// that read the input whole would, and leaves the old text under both names
// and nothing beside it.
TEST(CliPipedInPlace, EachFailingCallLeavesTheOldText)
{
    const struct {
        const char* call;
        const char* error;
        bool inputNamed; // the pipe named as the input, not standard input: its reads can fail
    } kinds[] = {
        {"write", "ENOSPC", false},  {"fsync", "EIO", false}, {"fallocate", "ENOSPC", false},
        {"ftruncate", "EIO", false}, {"pread", "EIO", false}, {"read", "EIO", true},
    };
    for (const auto& kind : kinds) {
        int failed = 0;
        for (int nth = 1;; ++nth) {
            ASSERT_LT(nth, 200) << kind.call << ": never got through";
            const std::string failure = std::string(kind.call) + ":" + std::to_string(nth) + ":" + kind.error;
            TTempDir dir;
            LinkedOutput(dir, Fixture("sq.po"));
            const auto before = Snapshot(dir.Path());
            TPipe pipe(Catalogue());
            TProgramOptions options = Failing(dir.Path(), failure);
            if (!kind.inputNamed)
                options.input = pipe.Path();
            const TProgramRun run = RunProgram(kProgram, {kind.inputNamed ? pipe.Path() : "-", "out.po"}, options);
            if (run.exitCode == 0) {
                EXPECT_TRUE(ReadFile(dir / "out.po") == CatalogueConverted()) << failure;
                EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"out.po", kSecondName})) << failure;
                break;
            }
            ++failed;
            const std::string message = kind.inputNamed && kind.call == std::string("read")
                                            ? pipe.Path() + ": Stream read error."
                                            : (dir / "out.po") + ": Stream write error.";
            EXPECT_EQ(run.exitCode, 1) << failure;
            EXPECT_EQ(run.err, "ordinex-convert: " + message + "\n") << failure;
            const auto after = Snapshot(dir.Path());
            EXPECT_TRUE(after == before) << failure << ", after:\n" << Listing(after);
        }
        EXPECT_GT(failed, 0) << kind.call << ": no such call was made";
    }
}

// Killed (SIGKILL) at moments spread over the run, its writes slowed: while
// the hidden file is written the file still holds its old text, and then, in
// place, the old text is in its copy until the file is whole.
TEST(CliPipedInPlace, KilledLeavesTheOldTextOrTheNew)
{
    const std::string text = LargeCatalogue(std::size_t{4} << 20);
    const std::string newText = ConvertedBesideIt(text), oldText = Fixture("sq.po");
    TTempDir dir;
    const std::string copy = dir / ".out.po.ordinex-old";
    const auto reset = [&] {
        for (const std::string& name : NamesIn(dir.Path()))
            fs::remove(dir / name);
        LinkedOutput(dir, oldText);
    };
    const auto run = [&](const TProgramOptions& options, TPipe& pipe) {
        const pid_t child = StartProgram(kProgram, {"-", "out.po"}, options);
        pipe.WaitUntilOpened();
        return child;
    };
    TProgramOptions options = Writing(dir.Path(), {"ORDINEX_WRITE_PAUSE=1000"});

    reset();
    auto start = std::chrono::steady_clock::now();
    {
        TPipe pipe(text);
        options.input = pipe.Path();
        ASSERT_EQ(WaitForProgram(run(options, pipe)), 0);
    }
    const auto whole = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(ReadFile(dir / "out.po") == newText);

    constexpr int kKills = 24;
    int keptOld = 0, gotNew = 0, whileBeside = 0;
    for (int i = 0; i < kKills; ++i) {
        reset();
        TPipe pipe(text);
        options.input = pipe.Path();
        const pid_t child = run(options, pipe);
        std::this_thread::sleep_for(whole * i / kKills);
        kill(child, SIGKILL);
        WaitForProgram(child);

        const std::string now = ReadFile(dir / "out.po");
        const bool inCopy = Exists(copy) && ReadFile(copy) == oldText;
        EXPECT_TRUE(now == oldText || now == newText || inCopy)
            << "killed after " << i << "/" << kKills << ": " << now.size() << " bytes";
        EXPECT_TRUE(ReadFile(dir / kSecondName) == now);
        const std::vector<std::string> left = Leftovers(dir.Path(), "out.po");
        // Only the hidden file with the new text, no copy: the file was not touched yet.
        if (!left.empty() && !Exists(copy)) {
            ++whileBeside;
            EXPECT_EQ(now, oldText) << "killed after " << i << "/" << kKills;
        }
        keptOld += now == oldText || (now != newText && inCopy);
        gotNew += now == newText;
    }
    EXPECT_GT(whileBeside, 0) << "no kill fell while the hidden file was written";
    EXPECT_GT(keptOld, 0);
    EXPECT_EQ(keptOld + gotNew, kKills);
}

// Another program writes the file through its other name at a chosen call:
// after the text is all beside it (the hidden file's flush, the first), or
// while the old text is copied beside it (the copy's flush, the second),
// before the file is overwritten: its save stays.
TEST(CliPipedInPlace, ASaveMeanwhileIsLeftAsItWasWritten)
{
    for (const char* moment : {"fsync:1", "fsync:2"}) {
        TTempDir dir;
        LinkedOutput(dir, Fixture("sq.po"));
        TPipe pipe(Catalogue());
        TProgramOptions options = Writing(
            dir.Path(), {std::string("ORDINEX_RUN=") + moment + ":printf 'saved\\n' >'" + kSecondName + "'"});
        options.input = pipe.Path();
        const TProgramRun run = RunProgram(kProgram, {"-", "out.po"}, options);
        EXPECT_EQ(run.exitCode, 1) << moment;
        EXPECT_EQ(run.err, "ordinex-convert: File \"" + (dir / "out.po") +
                               "\" was replaced by another program while it was converted; it is left as that "
                               "program wrote it.\n")
            << moment;
        const auto after = Snapshot(dir.Path());
        EXPECT_TRUE(after == (std::map<std::string, std::string>{{"out.po", "saved\n"}, {kSecondName, "saved\n"}}))
            << moment << ": " << after.size() << " files, out.po " << after.begin()->second.size() << " bytes";
    }
}

} // namespace
