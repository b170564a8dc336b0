#include "tests/cli/recording.h"

#include "tests/cli/preloaded_calls.h"

// The command itself, with record_calls.cpp preloaded.
const std::string kRecordingProgram = ORDINEX_CONVERT_PROGRAM;
const bool kFoldersAreFlushed = true;
// A file that cannot be what the old one is goes in place only where the
// test makes it so (a second name).
const bool kReplacesMayGoInPlace = false;

TProgramOptions Recording(const std::string& folder, const std::vector<std::string>& settings)
{
    return Preloading(ORDINEX_RECORD_CALLS_LIBRARY, folder, settings);
}
