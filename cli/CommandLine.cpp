#include "cli/CommandLine.h"

#include <algorithm>
#include <optional>

using TAction = TCommandLine::TAction;

const char* const kStandardStream = "-";
const char* const kProgram = "ordinex-convert";
const char* const kTryHelp = "Try 'ordinex-convert --help' for more information.\n";

const char* const kUsage =
    "Usage: ordinex-convert [OPTION]... INPUT OUTPUT\n"
    "  or:  ordinex-convert [OPTION]... --in-place FILE...\n"
    "  or:  ordinex-convert [OPTION]... --check FILE...\n"
    "Converts a translation catalogue from %s, %d style parameters to %1, %2\n"
    "style: every %s, %d and %c is numbered in turn, counting afresh on each line\n"
    "that begins with msgid or msgstr. Every line of the result ends in CR LF,\n"
    "unless --line-breaks=lf is given. An INPUT of - is standard input, an OUTPUT\n"
    "of - standard output.\n"
    "\n"
    "      --in-place          convert each FILE onto itself, past any that fail\n"
    "      --check             change nothing; report each FILE not converted\n"
    "      --positional        also turn %N$s, %N$d and %N$c into %N\n"
    "  -b, --backup[=SUFFIX]   keep a replaced file's old text in NAME~ (NAMESUFFIX)\n"
    "      --line-breaks=EOL   end every line in crlf (the default) or lf\n"
    "      --keep-no-c-format  leave the entries marked no-c-format as they are\n"
    "      --format-flags      mark the entries converted qt-format, not c-format\n"
    "  -h, --help              show this help and exit\n"
    "  -V, --version           show the version and exit\n"
    "      --                  end of options: what follows are file names\n"
    "A long option may be shortened to any start that only it has.\n"
    "\n"
    "--check reports one finding a line, as it finds it: FILE:LINE: warning: ...\n"
    "for a msgstr whose %s, %d and %c the renumbering would give another\n"
    "meaning (a plural form may leave out the placeholder that prints the\n"
    "number, where no later number shifts), a positional form such as %2$s,\n"
    "which the conversion leaves, a date or time format whose %d would become\n"
    "a number, and a placeholder followed by a digit (%s0 would read as %10).\n"
    "After a file's warnings come FILE: not converted (...) if converting would\n"
    "change it, and a note counting the other placeholders it leaves (%ld, %5d,\n"
    "%u, ...). A converted catalogue passes silently, so that a CI job can run:\n"
    "ordinex-convert --check po/*.po\n"
    "\n"
    "--check judges by the options a conversion would be given: --line-breaks,\n"
    "--format-flags, --keep-no-c-format and --positional (with which a\n"
    "msgstr is compared with its msgid by argument number).\n"
    "\n"
    "Use --positional when the program that reads the converted catalogue\n"
    "takes %1-style numbers and the translations use positional forms (%2$s\n"
    "op %1$s). Other positional forms (%1$5d, %2$ld) are left as they are.\n"
    "With --format-flags, msgfmt --check-format judges the converted entries\n"
    "as Qt format strings.\n"
    "\n"
    "To undo a conversion: with --backup the old text is in NAME~ (or NAME and\n"
    "the SUFFIX given). After an interrupted run, a .NAME.ordinex-old beside the\n"
    "file (on Windows ~NAME.ordinex-old), if there is one, holds its old text;\n"
    "copies left by earlier runs are never written over by later ones.\n"
    "\n"
    "Exit status:\n"
    "  0  done; with --check: no file has a finding\n"
    "  1  a file could not be converted; with --check: a file has a finding\n"
    "  2  wrong usage; with --check: also a file that cannot be read\n";

namespace {

enum class TOptionId {
    oiInPlace,
    oiCheck,
    oiPositional,
    oiBackup,
    oiLineBreaks,
    oiKeepNoCFormat,
    oiFormatFlags,
    oiHelp,
    oiVersion,
};

enum class TArgument { taNone, taRequired, taOptional };

struct TOption {
    TOptionId id;
    std::string_view name;
    char letter; // 0: no short form
    TArgument argument;
};

constexpr TOption kOptions[] = {
    {TOptionId::oiInPlace, "in-place", 0, TArgument::taNone},
    {TOptionId::oiCheck, "check", 0, TArgument::taNone},
    {TOptionId::oiPositional, "positional", 0, TArgument::taNone},
    {TOptionId::oiBackup, "backup", 'b', TArgument::taOptional},
    {TOptionId::oiLineBreaks, "line-breaks", 0, TArgument::taRequired},
    {TOptionId::oiKeepNoCFormat, "keep-no-c-format", 0, TArgument::taNone},
    {TOptionId::oiFormatFlags, "format-flags", 0, TArgument::taNone},
    {TOptionId::oiHelp, "help", 'h', TArgument::taNone},
    {TOptionId::oiVersion, "version", 'V', TArgument::taNone},
};

const char* const kDefaultBackupSuffix = "~"; // as GNU tools name a backup

class TParser {
public:
    explicit TParser(TCommandLine& result) : result_(result) {}

    // Takes args[index] and, for an option's argument, the ones after it;
    // returns the index of the last one taken.
    std::size_t Take(const std::vector<std::string>& args, std::size_t index)
    {
        const std::string& arg = args[index];
        if (optionsEnded_ || arg.size() < 2 || arg[0] != '-')
            result_.files.push_back(arg);
        else if (arg == "--")
            optionsEnded_ = true;
        else if (arg[1] == '-')
            return TakeLong(args, index);
        else
            TakeShort(arg);
        return index;
    }

    void Finish()
    {
        const bool inPlace = seen(TOptionId::oiInPlace), check = seen(TOptionId::oiCheck);
        const auto hasStandardStream = [&] {
            return std::ranges::find(result_.files, kStandardStream) != result_.files.end();
        };
        if (seen(TOptionId::oiHelp))
            result_.action = TAction::caHelp;
        else if (seen(TOptionId::oiVersion))
            result_.action = TAction::caVersion;
        else if (!result_.problem.empty())
            result_.action = TAction::caUsageError;
        else if (inPlace && check)
            result_.problem = "--check and --in-place cannot be given together";
        else if (check && seen(TOptionId::oiBackup))
            result_.problem = "--check changes nothing, and --backup has nothing to keep";
        else if (check && !result_.files.empty())
            result_.action = TAction::caCheck;
        else if (inPlace && hasStandardStream())
            result_.problem = "--in-place cannot convert standard input (-)";
        else if (inPlace && !result_.files.empty())
            result_.action = TAction::caInPlace;
        else if (!inPlace && !check && result_.files.size() == 2)
            result_.action = TAction::caConvert;
        else
            result_.problem = result_.files.empty() ? "no file names given"
                                                    : "expected two file names, INPUT and OUTPUT";
    }

private:
    std::size_t TakeLong(const std::vector<std::string>& args, std::size_t index)
    {
        const std::string_view body = std::string_view(args[index]).substr(2);
        const std::size_t equals = body.find('=');
        const std::string_view given = body.substr(0, equals);
        std::vector<std::string_view> names, candidates;
        for (const TOption& option : kOptions)
            names.push_back(option.name);
        const std::string_view name = MatchLongOption(given, names, candidates);
        if (name.empty()) {
            std::string problem = (candidates.empty() ? "unknown option --" : "ambiguous option --") +
                                  std::string(given);
            for (std::size_t i = 0; i < candidates.size(); ++i)
                problem += (i == 0                      ? " (--"
                            : i + 1 < candidates.size() ? ", --"
                                                        : " or --") +
                           std::string(candidates[i]) + (i + 1 == candidates.size() ? ")" : "");
            Fail(problem);
            return index;
        }
        const TOption& option = *std::ranges::find(kOptions, name, &TOption::name);
        std::optional<std::string> value;
        if (equals != std::string_view::npos)
            value = std::string(body.substr(equals + 1));
        if (option.argument == TArgument::taNone && value) {
            Fail("--" + std::string(name) + " takes no argument");
            return index;
        }
        if (option.argument == TArgument::taRequired && !value) {
            if (index + 1 == args.size()) {
                Fail("--" + std::string(name) + " needs an argument");
                return index;
            }
            value = args[++index];
        }
        Apply(option, value);
        return index;
    }

    // "-bV" is -b and -V: none of the short options takes an argument.
    void TakeShort(const std::string& arg)
    {
        for (std::size_t i = 1; i < arg.size(); ++i) {
            const auto option = std::ranges::find(kOptions, arg[i], &TOption::letter);
            if (option == std::end(kOptions)) {
                const bool ascii = static_cast<unsigned char>(arg[i]) < 0x80;
                Fail("unknown option " + (ascii ? std::string{'-', arg[i]} : arg));
                return;
            }
            Apply(*option, std::nullopt);
        }
    }

    void Apply(const TOption& option, const std::optional<std::string>& value)
    {
        seen_[static_cast<std::size_t>(option.id)] = true;
        TConversionOptions& options = result_.options;
        switch (option.id) {
        case TOptionId::oiPositional:
            options.positional = TPositionalForms::pfNumbered;
            break;
        case TOptionId::oiBackup:
            if (value && value->empty())
                Fail("--backup=SUFFIX needs a SUFFIX, or the backup would be the file itself");
            options.backupSuffix = value ? *value : kDefaultBackupSuffix;
            break;
        case TOptionId::oiLineBreaks:
            if (*value == "crlf")
                options.lineBreaks = TLineBreaks::lbCrLf;
            else if (*value == "lf")
                options.lineBreaks = TLineBreaks::lbLf;
            else
                Fail("--line-breaks takes crlf or lf, not '" + *value + "'");
            break;
        case TOptionId::oiKeepNoCFormat:
            options.keepNoCFormat = true;
            break;
        case TOptionId::oiFormatFlags:
            options.formatFlags = true;
            break;
        default: // seen, and acted on by Finish
            break;
        }
    }

    void Fail(std::string problem)
    {
        if (result_.problem.empty())
            result_.problem = std::move(problem);
    }

    bool seen(TOptionId id) const { return seen_[static_cast<std::size_t>(id)]; }

    TCommandLine& result_;
    bool optionsEnded_ = false;
    bool seen_[std::size(kOptions)] = {};
};

} // namespace

std::string_view MatchLongOption(std::string_view given, const std::vector<std::string_view>& names,
                                 std::vector<std::string_view>& candidates)
{
    candidates.clear();
    if (given.empty())
        return {};
    for (const std::string_view name : names) {
        if (name == given) {
            candidates.clear();
            return name;
        }
        if (name.starts_with(given))
            candidates.push_back(name);
    }
    if (candidates.size() != 1)
        return {};
    const std::string_view only = candidates.front();
    candidates.clear();
    return only;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    TCommandLine result;
    TParser parser(result);
    for (std::size_t i = 0; i < args.size(); ++i)
        i = parser.Take(args, i);
    parser.Finish();
    return result;
}
