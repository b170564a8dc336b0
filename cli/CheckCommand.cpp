#include "cli/CheckCommand.h"

#include "cli/CatalogueFiles.h"
#include "cli/CommandLine.h"
#include "convert/CheckCatalogue.h"
#include "platform/rtl/console.h"
#include "platform/rtl/syserror.h"

namespace {

std::string Line(const std::string& name, const TCheckFinding& finding)
{
    switch (finding.kind) {
    case TCheckFinding::TKind::fkWarning:
        return name + ':' + std::to_string(finding.line) + ": warning: " + finding.text + '\n';
    case TCheckFinding::TKind::fkNote:
        return name + ": note: " + finding.text + '\n';
    case TCheckFinding::TKind::fkNotConverted:
        break;
    }
    return name + ": " + finding.text + '\n';
}

} // namespace

int RunCheck(const std::vector<std::string>& files, const TConversionOptions& options)
{
    bool found = false, unread = false;
    for (const std::string& name : files) {
        const TCatalogueFile file = CatalogueFileNamed(name);
        std::vector<TCheckFinding> findings;
        try {
            findings = CheckCatalogueFile(file, options);
        } catch (...) {
            ReportFailure(file, file);
            unread = true;
            continue;
        }
        std::string text;
        for (const TCheckFinding& finding : findings) {
            text += Line(name, finding);
            found = found || finding.kind != TCheckFinding::TKind::fkNote;
        }
        if (const int error = WriteStdOut(text); error != 0) {
            WriteStdErr(std::string(kProgram) + ": write error: " + SysErrorMessage(error) + '\n');
            return 2;
        }
    }
    return unread ? 2 : found ? 1 : 0;
}
