#pragma once
// Files of this process that must not outlive it, and the moments it must not
// end. A file noted here is removed when the process is ended from outside
// and can still act: on Linux every catchable signal that ends a process
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ), unless the
// program ignores it; on Windows the console's end (Ctrl-C, Ctrl-Break, its
// window closed, log-off, shut-down). Nothing can remove them after SIGKILL,
// TerminateProcess or a power cut.

#include <string>

namespace TempFiles {

// Notes `path` for removal; any number of files may be noted at once.
void Add(const std::string& path);
// Forgets `path` (it was renamed, removed, or is to be kept).
void Drop(const std::string& path);

// While one is alive, the process is not ended from outside: an ending that
// comes meanwhile (on Linux the signals above, on Windows the console's end)
// waits until the last holder goes, and then ends the process as it would
// have. For a file whose every state in between must be finished.
class THoldEnding {
public:
    THoldEnding();
    ~THoldEnding();
    THoldEnding(const THoldEnding&) = delete;
    THoldEnding& operator=(const THoldEnding&) = delete;
};

} // namespace TempFiles
