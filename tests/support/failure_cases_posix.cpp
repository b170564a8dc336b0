/*
 * Lists input and output names that must fail on a POSIX system, each with the exact message
 * expected, which joins the program's own wording to the system's error text.
 */
#include "tests/support/failure_cases.h"

// The test runs in the C locale: the system's texts are English.
const std::string kFileNotFoundText = "No such file or directory";

std::vector<TFailureCase> FailureCases()
{
    // Messages name the expanded path, so "@/folder/./../missing.po" is reported as
    // "@/missing.po", while an empty name stays empty. A folder fails as a directory for input and
    // output alike.
    return {
        {"MissingInput", "@/missing.po", "@/out.po", true,
         "Cannot open file \"@/missing.po\". No such file or directory"},
        {"EmptyInputName", "", "@/out.po", true, "Cannot open file \"\". No such file or directory"},
        {"FolderAsInput", "@/folder", "@/out.po", true, "Cannot open file \"@/folder\". Is a directory"},
        {"InputPathExpanded", "@/folder/./../missing.po", "@/out.po", true,
         "Cannot open file \"@/missing.po\". No such file or directory"},
        {"OutputFolderMissing", "@/in.po", "@/none/out.po", false,
         "Cannot create file \"@/none/out.po\". No such file or directory"},
        {"EmptyOutputName", "@/in.po", "", false, "Cannot create file \"\". No such file or directory"},
        {"FolderAsOutput", "@/in.po", "@/folder", false, "Cannot create file \"@/folder\". Is a directory"},
        {"OutputPathExpanded", "@/in.po", "@/folder/../none/./out.po", false,
         "Cannot create file \"@/none/out.po\". No such file or directory"},
        {"InputThroughAFile", "@/in.po/x", "@/out.po", true, "Cannot open file \"@/in.po/x\". Not a directory"},
    };
}
