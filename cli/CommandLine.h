#pragma once
// The arguments of ordinex-convert, read as GNU tools read theirs.

#include <string>
#include <string_view>
#include <vector>

#include "convert/ConversionOptions.h"

struct TCommandLine {
    enum class TAction { caConvert, caInPlace, caCheck, caHelp, caVersion, caUsageError };
    TAction action = TAction::caUsageError;
    std::vector<std::string> files; // INPUT OUTPUT, or the files to convert in place or check
    TConversionOptions options;
    std::string problem; // what is wrong, for caUsageError: one line
};

// Options may come anywhere before "--", a long one shortened to any start
// that only it has; --help and --version win over the rest.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The long option that `given` (without "--" and "=...") names: itself, or
// the only one of `names` it begins. Empty where none does; `candidates`
// gets every one it begins where several do.
std::string_view MatchLongOption(std::string_view given, const std::vector<std::string_view>& names,
                                 std::vector<std::string_view>& candidates);

extern const char* const kProgram;
extern const char* const kUsage;
// What follows a usage error's line.
extern const char* const kTryHelp;
// The name that stands for standard input or output; "./-" names a file.
extern const char* const kStandardStream;
