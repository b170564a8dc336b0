#pragma once
// ordinex-convert built or loaded so that it writes down its file calls
// (ORDINEX_TRACE=FILE, see call_trace.h); on Windows the same program also
// makes a chosen call fail (ORDINEX_FAIL, see recorded_calls_win32.cpp).

#include <string>
#include <vector>

#include "tests/support/run_program.h"

extern const std::string kRecordingProgram;
// Whether this system makes a name durable by flushing its folder; where it
// does not, a rename is written through instead.
extern const bool kFoldersAreFlushed;
// Whether an existing file given a new text beside it may be overwritten in
// place instead of replaced by a rename (through the flushed copy of its old
// text), where a new file could not be given its security exactly.
extern const bool kReplacesMayGoInPlace;

// Options to run kRecordingProgram in `folder` with the settings NAME=value.
TProgramOptions Recording(const std::string& folder, const std::vector<std::string>& settings);
