#include "tests/cli/recording.h"

// A build of the command whose file calls go through recorded_calls_win32.cpp.
const std::string kRecordingProgram = ORDINEX_RECORDING_PROGRAM;
// MoveFileExW's MOVEFILE_WRITE_THROUGH makes a rename durable; Windows flushes no folder.
const bool kFoldersAreFlushed = false;

TProgramOptions Recording(const std::string& folder, const std::vector<std::string>& settings)
{
    TProgramOptions options = InFolder(folder);
    options.environment = settings;
    return options;
}
