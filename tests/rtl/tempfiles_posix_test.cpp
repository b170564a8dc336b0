// The files noted in TempFiles go with the process whatever catchable signal
// ends it, however many there are; an ending held comes once let go.

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/rtl/tempfiles.h"
#include "tests/support/test_files.h"

namespace {

// Runs `child` in a forked process with no core file: its wait status.
template <class Child> int InChild(Child&& child)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const struct rlimit noCore {
            0, 0
        };
        setrlimit(RLIMIT_CORE, &noCore);
        child();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class TempFilesEndedBy : public testing::TestWithParam<int> {};

TEST_P(TempFilesEndedBy, RemovesEveryNotedFile)
{
    TTempDir dir;
    constexpr int kFiles = 12;
    const int status = InChild([&] {
        for (int i = 0; i < kFiles; ++i) {
            const std::string path = dir / ("noted" + std::to_string(i));
            WriteFile(path, "x");
            TempFiles::Add(path);
        }
        WriteFile(dir / "dropped", "x");
        TempFiles::Add(dir / "dropped");
        TempFiles::Drop(dir / "dropped");
        raise(GetParam());
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << "wait status " << status;
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"dropped", "x"}}));
}

INSTANTIATE_TEST_SUITE_P(Signals, TempFilesEndedBy,
                         testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(TempFilesHoldEnding, SignalWaitsUntilTheHolderLetsGo)
{
    TTempDir dir;
    const int status = InChild([&] {
        WriteFile(dir / "noted", "x");
        TempFiles::Add(dir / "noted");
        {
            const TempFiles::THoldEnding hold;
            raise(SIGTERM);
            raise(SIGINT); // the last one held is the one that ends it
            WriteFile(dir / "finished", "while held");
        }
        WriteFile(dir / "after", "too late");
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "wait status " << status;
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"finished", "while held"}}));
}

// A program's own ignored signal stays ignored.
TEST(TempFilesHoldEnding, IgnoredSignalStaysIgnored)
{
    TTempDir dir;
    const int status = InChild([&] {
        std::signal(SIGPIPE, SIG_IGN);
        WriteFile(dir / "noted", "x");
        TempFiles::Add(dir / "noted");
        raise(SIGPIPE);
        TempFiles::Drop(dir / "noted");
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"noted", "x"}}));
}

} // namespace
