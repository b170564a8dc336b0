#include "cli/CheckCommand.h"

#include "cli/CatalogueFiles.h"
#include "cli/CommandLine.h"
#include "convert/CheckCatalogue.h"
#include "platform/rtl/console.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/sysutils.h"

namespace {

// Findings are written a block at a time, as they are found.
constexpr std::size_t kBlock = 64 * 1024;

// Standard output refused a block: the check stops.
struct EFindingsNotWritten {
    int error;
};

std::string Line(const std::string& name, const TCheckFinding& finding)
{
    switch (finding.kind) {
    case TCheckFinding::TKind::fkWarning:
        return name + ':' + std::to_string(finding.line) + ": warning: " + finding.text + '\n';
    case TCheckFinding::TKind::fkNote:
        return name + ": note: " + finding.text + '\n';
    case TCheckFinding::TKind::fkNotConverted:
        // Has no line number to give, so it takes the plain form after the switch.
        break;
    }
    return name + ": " + finding.text + '\n';
}

void Write(std::string& text)
{
    if (const int error = WriteStdOut(text); error != 0)
        throw EFindingsNotWritten{error};
    text.clear();
}

} // namespace

int RunCheck(const std::vector<std::string>& files, const TConversionOptions& options)
{
    bool found = false, unread = false;
    std::string text;
    try {
        for (const std::string& name : files) {
            const TCatalogueFile file = CatalogueFileNamed(name);
            // One finding a line, whatever the name holds, as the error messages have it.
            const std::string shown = EscapeControlCharacters(name);
            try {
                CheckCatalogueFile(file, options, [&](const TCheckFinding& finding) {
                    text += Line(shown, finding);
                    found = found || finding.kind != TCheckFinding::TKind::fkNote;
                    if (text.size() >= kBlock)
                        Write(text);
                });
            } catch (const EFindingsNotWritten&) {
                throw;
            } catch (...) {
                Write(text);
                ReportFailure(file, file);
                unread = true;
                continue;
            }
            Write(text);
        }
    } catch (const EFindingsNotWritten& failure) {
        WriteStdErr(std::string(kProgram) + ": write error: " + SysErrorMessage(failure.error) + '\n');
        return 2;
    }
    return unread ? 2 : found ? 1 : 0;
}
