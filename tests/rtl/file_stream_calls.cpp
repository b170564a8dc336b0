/*
 * Runs the steps program with a chosen call failing and words the error expected from it; both
 * take the call's details from CallFailureOf, so they agree.
 */
#include "tests/rtl/file_stream_calls.h"

#include "platform/rtl/syserror.h"

TProgramRun RunSteps(const std::string& folder, const std::vector<std::string>& args, const std::string& trace,
                     TFailedCall failed, int nth, bool always)
{
    TProgramOptions options = TracedSteps(folder, trace);
    if (failed != TFailedCall::fcNone) {
        const TCallFailure failure = CallFailureOf(failed);
        // On POSIX, fcWrite with `nth` 2 and `always` gives ORDINEX_FAIL=write:always:2:ENOSPC. It
        // is appended because TracedSteps has already filled the environment.
        options.environment.push_back(std::string("ORDINEX_FAIL=") + failure.call + ":" + (always ? "always:" : "") +
                                      std::to_string(nth) + ":" + failure.errorName);
    }
    return RunProgram(FILE_STREAM_STEPS_PROGRAM, args, options);
}

std::string WriteErrorOf(TFailedCall failed, bool withReason)
{
    if (!withReason && !kWriteErrorsGiveReason)
        return "Stream write error";
    return "Stream write error. " + SystemReasonOf(failed);
}

std::string SystemReasonOf(TFailedCall failed) { return SysErrorMessage(CallFailureOf(failed).error); }
