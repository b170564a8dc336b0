#include "tests/rtl/file_stream_calls.h"

#include <cerrno>
#include <cstdlib>

const bool kFoldersAreFlushed = true;
const bool kExistingFilesMayGoInPlace = false;
// "Stream write error" as it always was.
const bool kWriteErrorsGiveReason = false;

// The calls of fail_calls.cpp.
TCallFailure CallFailureOf(TFailedCall failed)
{
    switch (failed) {
    case TFailedCall::fcReserve:
        return {"fallocate", "ENOSPC", ENOSPC};
    case TFailedCall::fcWrite:
        return {"write", "ENOSPC", ENOSPC};
    case TFailedCall::fcFlush:
        return {"fsync", "EIO", EIO};
    case TFailedCall::fcRename:
        return {"rename", "EPERM", EPERM};
    case TFailedCall::fcRemove:
        return {"unlink", "EIO", EIO};
    case TFailedCall::fcNone:
        break;
    }
    return {"", "", 0};
}

TProgramOptions TracedSteps(const std::string& folder, const std::string& trace)
{
    TProgramOptions options = InFolder(folder);
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The failing layer first: a call it fails reaches neither the recorder nor the system.
    options.environment = {
        "LD_PRELOAD=" ORDINEX_FAIL_CALLS_LIBRARY ":" ORDINEX_RECORD_CALLS_LIBRARY,
        // A sanitized build accepts libraries loaded before its runtime.
        std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0",
        "ORDINEX_TRACE=" + trace,
    };
    return options;
}
