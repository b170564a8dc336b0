// The files noted in TempFiles go with the process whatever catchable signal
// ends it, however many there are; an ending held comes once let go.

#include <algorithm>
#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include <sys/mman.h>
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

// A signal that comes on another thread while the hold is let go is never
// lost: the process ends by it, in the release (the hold saw it) or on that
// thread (it came after). Each round is a process of its own; the release
// waits a sixteenth longer after a round that ended in it and a sixteenth
// less after one that ended after it, so that the rounds gather where the
// two meet, wherever the machine's load moves that.
TEST(TempFilesHoldEnding, SignalOnAnotherThreadDuringTheReleaseIsNotLost)
{
    TTempDir dir;
    auto* released = static_cast<std::atomic<int>*>(
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(released, MAP_FAILED);
    constexpr int kRounds = 600;
    int endedInTheRelease = 0, endedAfter = 0, lost = 0, delay = 20000;
    for (int round = 0; round < kRounds; ++round) {
        released->store(0);
        const int status = InChild([&] {
            TempFiles::Add(dir / "noted");
            std::atomic<bool> ready{false}, go{false};
            std::thread other([&] {
                ready.store(true);
                while (!go.load()) {
                }
                raise(SIGTERM);
            });
            while (!ready.load()) {
            }
            {
                const TempFiles::THoldEnding hold;
                go.store(true);
                // A loop the compiler keeps: each step an empty barrier.
                for (int spin = 0; spin < delay; ++spin)
                    asm volatile("" ::: "memory");
            }
            released->store(1);
            other.join();
        });
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM) {
            ++lost;
            continue;
        }
        const bool inTheRelease = released->load() == 0;
        (inTheRelease ? endedInTheRelease : endedAfter) += 1;
        delay = inTheRelease ? delay - delay / 16 : std::min(delay + delay / 16 + 1, 1 << 18);
    }
    munmap(released, sizeof(std::atomic<int>));
    EXPECT_EQ(lost, 0) << "of " << kRounds << ", " << endedInTheRelease << " ended in the release, " << endedAfter
                       << " after it";
    // The rounds met the release on both sides.
    EXPECT_GT(endedInTheRelease, 0);
    EXPECT_GT(endedAfter, 0);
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
