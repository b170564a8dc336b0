#pragma once
// A private X server for one test, and programs started on it.

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A process started in the background; killed when the object goes if still running.
class TBackgroundProcess {
public:
    TBackgroundProcess() = default;
    TBackgroundProcess(const TBackgroundProcess&) = delete;
    TBackgroundProcess& operator=(const TBackgroundProcess&) = delete;
    ~TBackgroundProcess();

    // Starts argv[0] (searched on PATH) in `folder` with `display` as DISPLAY.
    void Start(const std::vector<std::string>& argv, const std::string& folder, const std::string& display,
               int keepOpenFd = -1);
    // The exit status, or nothing if it did not exit within the time (or died of a signal).
    std::optional<int> WaitForExit(int milliseconds);
    bool Running();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Xvfb on a display number it picks itself (-displayfd), so parallel tests never collide.
class TXServer {
public:
    TXServer();
    const std::string& Display() const { return display_; }

private:
    TBackgroundProcess server_;
    std::string display_;
};

// Runs xdotool with `args` on `display`; its standard output, trailing newline removed.
// Fails the test when xdotool does not succeed within the time.
std::string XDoTool(const std::string& display, const std::vector<std::string>& args, int seconds = 20);
