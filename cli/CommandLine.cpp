/*
 * Holds the program's fixed texts and turns the arguments into one action. ParseCommandLine first
 * walks through all the arguments, collecting flags and file names, and only then decides, so the
 * order of options and names does not matter before "--". A combination that makes no sense ends
 * as a usage error with its reason in Problem.
 */
#include "cli/CommandLine.h"

#include <algorithm>

using TAction = TCommandLine::TAction;

const char* const kStandardStream = "-";
const char* const kProgram = "ordinex-convert";

// Plain text, not a printf format: the percent signs stand single, so it must be written as it is
// and never passed as a format string.
const char* const kUsage =
    "Usage: ordinex-convert [--positional] INPUT OUTPUT\n"
    "  or:  ordinex-convert [--positional] --in-place FILE...\n"
    "  or:  ordinex-convert [--positional] --check FILE...\n"
    "Converts a translation catalogue from %s, %d style parameters to %1, %2 style:\n"
    "every %s, %d and %c is numbered in turn, counting afresh on each line that\n"
    "begins with msgid or msgstr. Every line of the result ends in CR LF.\n"
    "An INPUT of - is standard input, an OUTPUT of - standard output.\n"
    "\n"
    "  --in-place    convert each FILE onto itself, going on past one that fails\n"
    "  --check       change nothing; report each FILE (- for standard input) that\n"
    "                is not converted, and warn of the placeholders the\n"
    "                renumbering would give another meaning\n"
    "  --positional  also turn %N$s, %N$d and %N$c into %N; with --check, compare\n"
    "                a msgstr with its msgid by argument number\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "  --            end of options: what follows are file names\n"
    "\n"
    "--check reports one finding a line, as FILE: not converted (...) and\n"
    "FILE:LINE: warning: ...: a msgstr whose %s, %d and %c differ from its\n"
    "msgid's (a plural form may leave out a %d at the end), and a positional\n"
    "form such as %2$s, which the conversion leaves. A note counts the other\n"
    "placeholders it leaves (%ld, %5d, %u, ...). A converted catalogue passes\n"
    "silently, so that a CI job can run: ordinex-convert --check po/*.po\n"
    "\n"
    "Use --positional when the program that reads the converted catalogue takes\n"
    "%1-style numbers and the translations use positional forms (%2$s op %1$s).\n"
    "Other positional forms (%1$5d, %2$ld) are left as they are.\n"
    "\n"
    "Exit status:\n"
    "  0  done; with --check: no file has a finding\n"
    "  1  a file could not be converted; with --check: a file has a finding\n"
    "  2  wrong usage; with --check: also a file that cannot be read\n";

TCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    // Action starts as caUsageError, so the branches below that set only Problem are usage errors
    // too.
    TCommandLine result;
    bool inPlace = false, check = false, help = false, version = false, optionsEnded = false;
    for (const std::string& arg : args) {
        // The length test makes a lone "-" and an empty argument file names instead of options.
        // After "--" everything is a name: "-- --check" yields a file called "--check".
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
            result.Files.push_back(arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "--in-place")
            inPlace = true;
        else if (arg == "--check")
            check = true;
        else if (arg == "--positional")
            result.Positional = true;
        else if (arg == "--help")
            help = true;
        else if (arg == "--version")
            version = true;
        else if (result.Problem.empty())
            result.Problem = "unknown option " + arg;
    }
    // The order of the tests decides which rule wins. Help and version come before the unknown
    // option, so "--help --bogus" shows the help; Problem is then filled in all the same, and a
    // caller has to go by Action. The stream test comes before caInPlace, so "--in-place a.po -"
    // is refused as a whole, while --check accepts "-". The last branch takes what is left:
    // "--check" alone has no file names, and "a.po" alone is one name short of INPUT and OUTPUT.
    if (help)
        result.Action = TAction::caHelp;
    else if (version)
        result.Action = TAction::caVersion;
    else if (!result.Problem.empty())
        result.Action = TAction::caUsageError;
    else if (inPlace && check)
        result.Problem = "--check and --in-place cannot be given together";
    else if (check && !result.Files.empty())
        result.Action = TAction::caCheck;
    else if (inPlace && std::ranges::find(result.Files, kStandardStream) != result.Files.end())
        result.Problem = "--in-place cannot convert standard input (-)";
    else if (inPlace && !result.Files.empty())
        result.Action = TAction::caInPlace;
    else if (!inPlace && !check && result.Files.size() == 2)
        result.Action = TAction::caConvert;
    else
        result.Problem = result.Files.empty() ? "no file names given" : "expected two file names, INPUT and OUTPUT";
    return result;
}
