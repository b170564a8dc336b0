// ordinex-convert: the catalogue conversion of the window program, for
// scripts and build systems.

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/version.h"
#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/rtlconsts.h"
#include "platform/rtl/paths.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr const char* kProgram = "ordinex-convert";

TCatalogueFile Side(const std::string& name)
{
    return {name, name == kStandardStream};
}

// How a message names a file whose error does not name it itself.
std::string Named(const TCatalogueFile& file, const char* standardName)
{
    return file.standardStream ? standardName : ExpandFileName(file.path);
}

// Converts one file; on failure reports it as the window's error box would,
// naming the file where the error itself does not.
bool Convert(const std::string& inputName, const std::string& outputName)
{
    const TCatalogueFile input = Side(inputName), output = Side(outputName);
    std::string message;
    try {
        ConvertTranslationFile(input, output);
        return true;
    } catch (const EReadError& e) {
        message = Named(input, "standard input") + ": " + e.Message;
    } catch (const EWriteError& e) {
        message = Named(output, "standard output") + ": " + e.Message;
    } catch (const Exception& e) {
        message = e.Message;
    } catch (const std::bad_alloc&) {
        message = SOutOfMemory;
    }
    std::cerr << kProgram << ": " << ExceptionDisplayText(message) << '\n';
    return false;
}

// Output that does not reach its reader is a failure, whatever was asked.
int Print(const std::string& text)
{
    errno = 0;
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::cerr << kProgram << ": write error: " << std::strerror(errno ? errno : EIO) << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, ""); // system messages in the user's language
    std::signal(SIGPIPE, SIG_IGN); // a closed pipe is a write error, not the end

    const TCommandLine command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.Action) {
    case TCommandLine::TAction::caHelp:
        return Print(kUsage);
    case TCommandLine::TAction::caVersion:
        return Print(std::string(kProgram) + ' ' + kOrdinexVersion + '\n');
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
