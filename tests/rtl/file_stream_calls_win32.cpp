#include "tests/rtl/file_stream_calls.h"

#include <windows.h>

// MOVEFILE_WRITE_THROUGH makes a rename durable; Windows flushes no folder.
const bool kFoldersAreFlushed = false;
const bool kExistingFilesMayGoInPlace = true;
const bool kWriteErrorsGiveReason = true;

// The calls of recorded_calls_win32.cpp, compiled under the steps program's half.
TCallFailure CallFailureOf(TFailedCall failed)
{
    switch (failed) {
    case TFailedCall::fcReserve:
        return {"SetEndOfFile", "ERROR_DISK_FULL", ERROR_DISK_FULL};
    case TFailedCall::fcWrite:
        return {"WriteFile", "ERROR_DISK_FULL", ERROR_DISK_FULL};
    case TFailedCall::fcFlush:
        return {"FlushFileBuffers", "ERROR_WRITE_FAULT", ERROR_WRITE_FAULT};
    case TFailedCall::fcRename:
        return {"MoveFileExW", "ERROR_ACCESS_DENIED", ERROR_ACCESS_DENIED};
    case TFailedCall::fcRemove: // a replace leaves no old file
    case TFailedCall::fcNone:
        break;
    }
    return {"", "", 0};
}

TProgramOptions TracedSteps(const std::string& folder, const std::string& trace)
{
    TProgramOptions options = InFolder(folder);
    options.environment = {"ORDINEX_TRACE=" + trace};
    return options;
}
