#pragma once
// What the contract test of the file stream needs of this system's half:
// the steps program with its file calls written down and one of them made to
// fail (file_stream_calls.cpp), through this system's layer under those
// calls (file_stream_calls_posix.cpp, file_stream_calls_win32.cpp).

#include <string>
#include <vector>

#include "tests/support/run_program.h"

// The calls a test makes fail, each as a full disk or a failing device would.
enum class TFailedCall {
    fcNone,
    fcReserve, // claiming the space of the new content
    fcWrite,
    fcFlush,  // of a file's content, or of a folder
    fcRename, // giving a file its name
    fcRemove, // of the old file, where a rename leaves it under another name
};

// Whether a name is made durable by flushing its folder; where it is not,
// the rename is written through.
extern const bool kFoldersAreFlushed;
// Whether an existing file with one name may be written in place rather than
// replaced, where a new file cannot be given its security exactly (as under Wine).
extern const bool kExistingFilesMayGoInPlace;
// Whether a failed write's message gives the system's reason.
extern const bool kWriteErrorsGiveReason;

// How the layer names that call, and the error it fails with; no name where
// this system makes no such call.
struct TCallFailure {
    const char* call;
    const char* errorName;
    int error;
};
TCallFailure CallFailureOf(TFailedCall failed);

// Options that run the steps program in `folder` with the layer under its
// file calls, which writes them to `trace`; settings (NAME=value) added
// after.
TProgramOptions TracedSteps(const std::string& folder, const std::string& trace);

// Runs file_stream_steps with `args` in `folder`, its file calls written to
// `trace`, and the `nth` call of `failed` (counted from 1) failing, or,
// `always`, that one and every later one.
TProgramRun RunSteps(const std::string& folder, const std::vector<std::string>& args, const std::string& trace,
                     TFailedCall failed, int nth, bool always);

// What a step says where that call failed: the write error, with the
// system's reason where this system's messages give it, or where `withReason`.
std::string WriteErrorOf(TFailedCall failed, bool withReason);

// The system's reason for that call's failure.
std::string SystemReasonOf(TFailedCall failed);
