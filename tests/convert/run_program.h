#pragma once
// Running a program as a separate process and collecting what it said.

#include <optional>
#include <string>
#include <vector>

struct TProgramRun {
    int exitCode = -1; // -1: did not exit normally
    std::string out, err;
};

struct TProgramOptions {
    std::string folder;          // to run in; empty: this process's folder
    std::optional<unsigned> asUser; // Linux: run as this user id and its own group (needs root)
};

inline TProgramOptions InFolder(const std::string& folder)
{
    TProgramOptions options;
    options.folder = folder;
    return options;
}

// Runs `program` with `args` in the C locale and with no standard input
// (on Windows: in the locale of the test, which CTest sets to C).
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const TProgramOptions& options = {});
