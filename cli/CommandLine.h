#pragma once
// The arguments of ordinex-convert.

#include <string>
#include <vector>

struct TCommandLine {
    enum class TAction { caConvert, caInPlace, caCheck, caHelp, caVersion, caUsageError };
    TAction Action = TAction::caUsageError;
    std::vector<std::string> Files; // INPUT OUTPUT, or the files to convert in place or check
    bool Positional = false;        // %N$s, %N$d and %N$c become %N too
    std::string Problem;            // what is wrong, for caUsageError
};

// Options may come anywhere before "--"; --help and --version win over the rest.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char* const kProgram;
extern const char* const kUsage;
// The name that stands for standard input or output; "./-" names a file.
extern const char* const kStandardStream;
