#include "tests/cli/recording.h"

#include <cstdlib>

// The command itself, with record_calls.cpp preloaded.
const std::string kRecordingProgram = ORDINEX_CONVERT_PROGRAM;
const bool kFoldersAreFlushed = true;
// A file that cannot be what the old one is goes in place only where the
// test makes it so (a second name).
const bool kReplacesMayGoInPlace = false;

TProgramOptions Recording(const std::string& folder, const std::vector<std::string>& settings)
{
    TProgramOptions options = InFolder(folder);
    const char* asan = std::getenv("ASAN_OPTIONS");
    options.environment = {
        "LD_PRELOAD=" ORDINEX_RECORD_CALLS_LIBRARY,
        // A sanitized build accepts a library loaded before its runtime.
        std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0",
    };
    options.environment.insert(options.environment.end(), settings.begin(), settings.end());
    return options;
}
