/*
 * Builds the Windows list of names that must fail, joining the program's own wording to error
 * texts fetched at run time, so the cases hold in any system language.
 */
#include "tests/support/failure_cases.h"

#include <windows.h>

#include "platform/rtl/syserror.h"

// The texts come from the system, in the user's language: under Wine they
// are Wine's own, on Windows the system's.
const std::string kFileNotFoundText = SysErrorMessage(ERROR_FILE_NOT_FOUND);

std::vector<TFailureCase> FailureCases()
{
    // Asked for again rather than taken from kFileNotFoundText, which may still be empty if
    // another file's static initialiser calls this function.
    const std::string notFound = SysErrorMessage(ERROR_FILE_NOT_FOUND);
    const std::string noPath = SysErrorMessage(ERROR_PATH_NOT_FOUND);
    const std::string denied = SysErrorMessage(ERROR_ACCESS_DENIED);
    // A missing file gives the first text; a missing folder, an empty name or a path through a
    // file gives the second; a folder used as a file gives the third.
    return {
        {"MissingInput", "@\\missing.po", "@\\out.po", true, "Cannot open file \"@\\missing.po\". " + notFound},
        {"EmptyInputName", "", "@\\out.po", true, "Cannot open file \"\". " + noPath},
        {"FolderAsInput", "@\\folder", "@\\out.po", true, "Cannot open file \"@\\folder\". " + denied},
        {"InputPathExpanded", "@\\folder\\.\\..\\missing.po", "@\\out.po", true,
         "Cannot open file \"@\\missing.po\". " + notFound},
        {"SlashesBecomeBackslashes", "@/folder/missing.po", "@\\out.po", true,
         "Cannot open file \"@\\folder\\missing.po\". " + notFound},
        {"OutputFolderMissing", "@\\in.po", "@\\none\\out.po", false,
         "Cannot create file \"@\\none\\out.po\". " + noPath},
        {"EmptyOutputName", "@\\in.po", "", false, "Cannot create file \"\". " + noPath},
        {"FolderAsOutput", "@\\in.po", "@\\folder", false, "Cannot create file \"@\\folder\". " + denied},
        {"OutputPathExpanded", "@\\in.po", "@\\folder\\..\\none\\.\\out.po", false,
         "Cannot create file \"@\\none\\out.po\". " + noPath},
        {"InputThroughAFile", "@\\in.po\\x", "@\\out.po", true, "Cannot open file \"@\\in.po\\x\". " + noPath},
    };
}
