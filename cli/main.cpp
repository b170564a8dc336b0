// ordinex-convert: the catalogue conversion of the window program, for
// scripts and build systems.

#include <clocale>
#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/version.h"
#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/rtlconsts.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr const char* kProgram = "ordinex-convert";

// Converts one file; on failure reports it as the window's error box would.
bool Convert(const std::string& input, const std::string& output)
{
    std::string message;
    try {
        ConvertTranslationFile(input, output);
        return true;
    } catch (const Exception& e) {
        message = e.Message;
    } catch (const std::bad_alloc&) {
        message = SOutOfMemory;
    }
    std::cerr << kProgram << ": " << ExceptionDisplayText(message) << '\n';
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, ""); // system messages in the user's language
    std::signal(SIGPIPE, SIG_IGN); // a closed pipe is a write error, not the end

    const TCommandLine command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.Action) {
    case TCommandLine::TAction::caHelp:
        std::cout << kUsage;
        return 0;
    case TCommandLine::TAction::caVersion:
        std::cout << kProgram << ' ' << kOrdinexVersion << '\n';
        return 0;
    case TCommandLine::TAction::caConvert:
        return Convert(command.Files[0], command.Files[1]) ? 0 : 1;
    case TCommandLine::TAction::caInPlace: {
        bool allDone = true;
        for (const std::string& file : command.Files)
            allDone = Convert(file, file) && allDone;
        return allDone ? 0 : 1;
    }
    case TCommandLine::TAction::caUsageError:
        break;
    }
    std::cerr << kProgram << ": " << command.Problem << '\n' << kUsage;
    return 2;
}
