#include "tests/cli/recording.h"

// A build of the command whose file calls go through recorded_calls_win32.cpp.
const std::string kRecordingProgram = ORDINEX_RECORDING_PROGRAM;
// MoveFileExW's MOVEFILE_WRITE_THROUGH makes a rename durable; Windows flushes no folder.
const bool kFoldersAreFlushed = false;
// A replace may go in place where the old file's security cannot be given to
// a new one exactly (as under Wine).
const bool kReplacesMayGoInPlace = true;

TProgramOptions Recording(const std::string& folder, const std::vector<std::string>& settings)
{
    TProgramOptions options = InFolder(folder);
    options.environment = settings;
    return options;
}
