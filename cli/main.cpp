// ordinex-convert: the catalogue conversion of the window program, for
// scripts and build systems.

#include <new>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/main.h"
#include "cli/version.h"
#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/console.h"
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
        message = "Out of memory";
    }
    WriteStdErr(std::string(kProgram) + ": " + ExceptionDisplayText(message) + '\n');
    return false;
}

} // namespace

int RunOrdinexConvert(const std::vector<std::string>& args)
{
    InitConsoleProgram();
    const TCommandLine command = ParseCommandLine(args);
    switch (command.Action) {
    case TCommandLine::TAction::caHelp:
        WriteStdOut(kUsage);
        return 0;
    case TCommandLine::TAction::caVersion:
        WriteStdOut(std::string(kProgram) + ' ' + kOrdinexVersion + '\n');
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
    WriteStdErr(std::string(kProgram) + ": " + command.Problem + '\n' + kUsage);
    return 2;
}
