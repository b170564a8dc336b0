/*
 * Supplies the Windows-only row: a trailing backslash is accepted, but not given back.
 */
#include "tests/rtl/folder_cases.h"

std::vector<TFolderCase> SystemFolderCases()
{
    const std::string greek = "\xCE\xBA\xCE\xB1\xCF\x84\xCE\xAC\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82";
    return {
        {"BackslashAtTheEnd", {}, "@\\" + greek + "\\", true, "@\\" + greek},
    };
}
