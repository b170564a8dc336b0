/*
 * Starts child processes cut off from the test's own descriptors, and builds on that a private X
 * server and xdotool commands sent to it. The parent keeps just the child's pid: Start sets it,
 * WaitForExit resets it to -1 once the child is reaped, and the destructor kills and reaps while
 * it is positive. The TXServer constructor blocks until the server has written its display number
 * to a pipe, so Display() can be used as soon as the object exists.
 */
#include "tests/e2e/x_session.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

TBackgroundProcess::~TBackgroundProcess()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void TBackgroundProcess::Start(const std::vector<std::string>& argv, const std::string& folder,
                               const std::string& display, int keepOpenFd)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // Drops what the child inherited from the test, including the read end of the display
        // pipe; keepOpenFd alone survives, so that Xvfb can write to it.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepOpenFd)
                close(fd);
        execvp(args[0], args.data());
        _exit(127);
    }
    ASSERT_GT(pid_, 0) << "cannot start " << argv[0];
}

std::optional<int> TBackgroundProcess::WaitForExit(int milliseconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (pid_ > 0) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // A reaped pid may be reused by the system, so it is forgotten here and the destructor
            // sends no signal to a stranger.
            pid_ = -1;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

bool TBackgroundProcess::Running() { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

TXServer::TXServer()
{
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return;
    }
    server_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "",
                  "", fds[1]);
    // With the parent's copy of the write end closed, an Xvfb that dies early gives end of file on
    // the read, instead of leaving poll to wait out its 20 seconds.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        ADD_FAILURE() << "Xvfb did not report a display";
    else
        display_ = ":" + number;
}

std::string XDoTool(const std::string& display, const std::vector<std::string>& args, int seconds)
{
    std::vector<std::string> full{std::to_string(seconds), "/usr/bin/env", "DISPLAY=" + display, "xdotool"};
    full.insert(full.end(), args.begin(), args.end());
    TProgramRun run = RunProgram("/usr/bin/timeout", full);
    EXPECT_EQ(run.exitCode, 0) << "xdotool failed: " << run.err;
    while (!run.out.empty() && run.out.back() == '\n')
        run.out.pop_back();
    return run.out;
}
