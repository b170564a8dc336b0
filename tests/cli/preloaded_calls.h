#pragma once
// ordinex-convert run with a library preloaded under its system calls
// (fail_calls.cpp, which disturbs them as its settings say), and the hidden
// files a disturbed run may leave beside its output.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

// A run in `folder` with `library` preloaded, set by `settings` (NAME=value).
inline TProgramOptions Preloading(const std::string& library, const std::string& folder,
                                  const std::vector<std::string>& settings)
{
    TProgramOptions options = InFolder(folder);
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.environment = {
        "LD_PRELOAD=" + library,
        // A sanitized build accepts a library loaded before its runtime.
        std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0",
    };
    options.environment.insert(options.environment.end(), settings.begin(), settings.end());
    return options;
}

// The command with the library that disturbs its calls.
inline TProgramOptions Writing(const std::string& folder, const std::vector<std::string>& settings)
{
    return Preloading(ORDINEX_FAIL_CALLS_LIBRARY, folder, settings);
}

// The command with one call made to fail.
inline TProgramOptions Failing(const std::string& folder, const std::string& failure)
{
    return Writing(folder, {"ORDINEX_FAIL=" + failure});
}

// The temporary files a killed run may leave: hidden, named after the output.
inline std::vector<std::string> Leftovers(const std::string& folder, const std::string& output)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("." + output + "."))
            names.push_back(entry.path().string());
    }
    return names;
}
