#include "platform/rtl/folders.h"

#include <windows.h>

#include "platform/rtl/folders_os.h"
#include "platform/rtl/wide_win32.h"

// The calls of the same names take wide strings here.
#undef GetCurrentDirectory
#undef SetCurrentDirectory

bool ReadWorkingFolder(std::string& folder)
{
    // The length query counts the NUL; a folder changed between the two calls
    // asks again.
    std::wstring wide;
    for (DWORD needed = GetCurrentDirectoryW(0, nullptr); needed != 0;) {
        wide.assign(needed, L'\0');
        const DWORD length = GetCurrentDirectoryW(needed, wide.data());
        if (length == 0)
            return false;
        if (length < needed) {
            wide.resize(length);
            folder = Narrow(wide);
            return true;
        }
        needed = length;
    }
    return false;
}

bool SetCurrentDirectory(const std::string& path)
{
    return !path.empty() && SetCurrentDirectoryW(Wide(path).c_str()) != FALSE;
}

bool DirectoryExists(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
