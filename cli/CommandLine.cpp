#include "cli/CommandLine.h"

#include <algorithm>

using TAction = TCommandLine::TAction;

const char* const kStandardStream = "-";

const char* const kUsage =
    "Usage: ordinex-convert INPUT OUTPUT\n"
    "  or:  ordinex-convert --in-place FILE...\n"
    "Converts a translation catalogue from %s, %d style parameters to %1, %2 style:\n"
    "every %s, %d and %c is numbered in turn, counting afresh on each line that\n"
    "begins with msgid or msgstr. Every line of the result ends in CR LF.\n"
    "An INPUT of - is standard input, an OUTPUT of - standard output.\n"
    "\n"
    "  --in-place  convert each FILE onto itself, going on past one that fails\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "  --          end of options: what follows are file names\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  a file could not be converted\n"
    "  2  wrong usage\n";

TCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    TCommandLine result;
    bool inPlace = false, help = false, version = false, optionsEnded = false;
    for (const std::string& arg : args) {
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
            result.Files.push_back(arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "--in-place")
            inPlace = true;
        else if (arg == "--help")
            help = true;
        else if (arg == "--version")
            version = true;
        else if (result.Problem.empty())
            result.Problem = "unknown option " + arg;
    }
    if (help)
        result.Action = TAction::caHelp;
    else if (version)
        result.Action = TAction::caVersion;
    else if (!result.Problem.empty())
        result.Action = TAction::caUsageError;
    else if (inPlace && std::ranges::find(result.Files, kStandardStream) != result.Files.end())
        result.Problem = "--in-place cannot convert standard input (-)";
    else if (inPlace && !result.Files.empty())
        result.Action = TAction::caInPlace;
    else if (!inPlace && result.Files.size() == 2)
        result.Action = TAction::caConvert;
    else
        result.Problem = result.Files.empty() ? "no file names given"
                                              : "expected two file names, INPUT and OUTPUT";
    return result;
}
