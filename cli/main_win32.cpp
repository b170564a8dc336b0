// The wide entry point: arguments arrive as UTF-16, whatever the code page,
// so any file name a script passes reaches the conversion whole.
#include <optional>
#include <string_view>

#include "cli/CommandLine.h"
#include "cli/RunOrdinexConvert.h"
#include "platform/rtl/unicode.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t));

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> args;
    std::string invalid; // the first argument with a lone surrogate, as it would be shown
    for (int i = 1; i < argc; ++i) {
        const std::u16string_view arg(reinterpret_cast<const char16_t*>(argv[i]));
        std::optional<std::string> utf8 = ValidUtf16ToUtf8(arg);
        if (!utf8 && invalid.empty())
            invalid = Utf16ToUtf8(arg);
        args.push_back(utf8 ? std::move(*utf8) : Utf16ToUtf8(arg));
    }
    // Such a name, made valid, would name another file; --help and --version still answer.
    if (!invalid.empty()) {
        const TCommandLine::TAction action = ParseCommandLine(args).action;
        if (action != TCommandLine::TAction::caHelp && action != TCommandLine::TAction::caVersion)
            return ReportUsageError(invalid + " is not a valid file name");
    }
    return RunOrdinexConvert(args);
}
