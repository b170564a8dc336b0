#pragma once
// Running a program as a separate process and collecting what it said.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

struct TProgramRun {
    int exitCode = -1; // -1: did not exit normally
    std::string out, err;
};

struct TProgramOptions {
    std::string folder;                   // to run in; empty: this process's folder
    std::optional<unsigned> asUser;       // Linux: run as this user id and its own group (needs root)
    std::vector<std::string> environment; // NAME=value, added to this process's
    std::string input;                    // file for standard input; empty: none
    // Linux: the most address space and the largest file the program may
    // have (0: as this process has them), so that a run over a huge file
    // fails early, whatever it streams. Writing beyond the file size ends it
    // with SIGXFSZ.
    std::uint64_t memoryLimit = 0, fileSizeLimit = 0;
};

inline TProgramOptions InFolder(const std::string& folder)
{
    TProgramOptions options;
    options.folder = folder;
    return options;
}

// Runs `program` with `args` in the C locale (on Windows: in the test's
// locale, which CTest sets), by default with no standard input.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const TProgramOptions& options = {});

// Starts `program` as RunProgram does, without waiting; what it prints is dropped.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const TProgramOptions& options = {});
// Waits for a started program to end: its wait status (on Windows its exit code).
int WaitForProgram(pid_t child);
// Windows: ends a started program at once, as TerminateProcess does.
void EndProgram(pid_t child);
