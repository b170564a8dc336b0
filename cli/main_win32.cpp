// The wide entry point: arguments arrive as UTF-16, whatever the code page,
// so any file name a script passes reaches the conversion whole.
#include <string_view>

#include "cli/main.h"
#include "platform/rtl/unicode.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t));

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
    return RunOrdinexConvert(args);
}
