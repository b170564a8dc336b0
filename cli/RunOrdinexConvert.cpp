// ordinex-convert: the catalogue conversion of the window program, for
// scripts and build systems.

#include "cli/RunOrdinexConvert.h"

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "cli/CatalogueFiles.h"
#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/version.h"
#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/console.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/sysutils.h"

namespace {

// Converts one file; on failure reports it, naming the file.
bool Convert(const std::string& inputName, const std::string& outputName, const TConversionOptions& options)
{
    const TCatalogueFile input = CatalogueFileNamed(inputName), output = CatalogueFileNamed(outputName);
    try {
        ConvertTranslationFile(input, output, options);
        return true;
    } catch (...) {
        ReportFailure(input, output);
        return false;
    }
}

// Converts each file onto itself, going on past one that fails.
bool ConvertInPlace(const std::vector<std::string>& files, const TConversionOptions& options)
{
    bool allDone = true;
    ConvertTranslationFilesInPlace(
        files,
        [&](std::size_t index, const std::exception_ptr& error) {
            allDone = false;
            const TCatalogueFile file = CatalogueFileNamed(files[index]);
            try {
                std::rethrow_exception(error);
            } catch (...) {
                ReportFailure(file, file);
            }
        },
        options);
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
    if (command.action != TCommandLine::TAction::caInPlace)
        return;
    for (const std::string& file : command.files)
        if (NamesNonRegularFile(file)) {
            command.action = TCommandLine::TAction::caUsageError;
            command.problem = "--in-place converts regular files only, and " + file + " is not one";
            return;
        }
}

} // namespace

int RunOrdinexConvert(const std::vector<std::string>& args)
{
    InitConsoleProgram();
    TCommandLine command = ParseCommandLine(args);
    RefuseNonRegularFiles(command);
    switch (command.action) {
    case TCommandLine::TAction::caHelp:
        return Print(kUsage);
    case TCommandLine::TAction::caVersion:
        return Print(std::string(kProgram) + ' ' + kOrdinexVersion + '\n');
    case TCommandLine::TAction::caConvert:
        return Convert(command.files[0], command.files[1], command.options) ? 0 : 1;
    case TCommandLine::TAction::caInPlace:
        return ConvertInPlace(command.files, command.options) ? 0 : 1;
    case TCommandLine::TAction::caCheck:
        return RunCheck(command.files, command.options);
    case TCommandLine::TAction::caUsageError:
        break;
    }
    return ReportUsageError(command.problem);
}

int ReportUsageError(const std::string& problem)
{
    // One line, so that it does not scroll away, and where to read more.
    WriteStdErr(std::string(kProgram) + ": " + EscapeControlCharacters(problem) + '\n' + kTryHelp);
    return 2;
}
