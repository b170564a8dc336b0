// ordinex-convert: the catalogue conversion of the window program, for
// scripts and build systems.

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/main.h"
#include "cli/version.h"
#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/console.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/rtlconsts.h"
#include "platform/rtl/paths.h"
#include "platform/rtl/syserror.h"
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

// Reports a file that could not be converted as the window's error box
// would, naming the file where the error itself does not.
void Report(const TCatalogueFile& input, const TCatalogueFile& output, const std::exception_ptr& error)
{
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const EReadError& e) {
        message = Named(input, "standard input") + ": " + e.Message;
    } catch (const EWriteError& e) {
        message = Named(output, "standard output") + ": " + e.Message;
    } catch (const Exception& e) {
        message = e.Message;
    } catch (const std::bad_alloc&) {
        message = SOutOfMemory;
    }
    WriteStdErr(std::string(kProgram) + ": " + ExceptionDisplayText(message) + '\n');
}

// Converts one file; on failure reports it.
bool Convert(const std::string& inputName, const std::string& outputName)
{
    const TCatalogueFile input = Side(inputName), output = Side(outputName);
    try {
        ConvertTranslationFile(input, output);
        return true;
    } catch (...) {
        Report(input, output, std::current_exception());
        return false;
    }
}

// Converts each file onto itself, going on past one that fails.
bool ConvertInPlace(const std::vector<std::string>& files)
{
    bool allDone = true;
    ConvertTranslationFilesInPlace(files, [&](std::size_t index, const std::exception_ptr& error) {
        allDone = false;
        const TCatalogueFile file = Side(files[index]);
        Report(file, file, error);
    });
    return allDone;
}

// Output that does not reach its reader is a failure, whatever was asked.
int Print(const std::string& text)
{
    const int error = WriteStdOut(text);
    if (error == 0)
        return 0;
    WriteStdErr(std::string(kProgram) + ": write error: " + SysErrorMessage(error) + '\n');
    return 1;
}

// A pipe, a device or a folder has no text to put back: written onto itself it
// would wait for a reader or lose the result.
void RefuseNonRegularFiles(TCommandLine& command)
{
    if (command.Action != TCommandLine::TAction::caInPlace)
        return;
    for (const std::string& file : command.Files)
        if (NamesNonRegularFile(file)) {
            command.Action = TCommandLine::TAction::caUsageError;
            command.Problem = "--in-place converts regular files only, and " + file + " is not one";
            return;
        }
}

} // namespace

int RunOrdinexConvert(const std::vector<std::string>& args)
{
    InitConsoleProgram();
    TCommandLine command = ParseCommandLine(args);
    RefuseNonRegularFiles(command);
    switch (command.Action) {
    case TCommandLine::TAction::caHelp:
        return Print(kUsage);
    case TCommandLine::TAction::caVersion:
        return Print(std::string(kProgram) + ' ' + kOrdinexVersion + '\n');
    case TCommandLine::TAction::caConvert:
        return Convert(command.Files[0], command.Files[1]) ? 0 : 1;
    case TCommandLine::TAction::caInPlace:
        return ConvertInPlace(command.Files) ? 0 : 1;
    case TCommandLine::TAction::caUsageError:
        break;
    }
    WriteStdErr(std::string(kProgram) + ": " + EscapeControlCharacters(command.Problem) + '\n' + kUsage);
    return 2;
}
