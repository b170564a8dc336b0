#include "platform/rtl/paths.h"

#include <windows.h>

#include "platform/rtl/wide_win32.h"

std::string ExpandFileName(const std::string& fileName)
{
    if (fileName.empty())
        return fileName;
    const std::wstring name = Wide(fileName);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) // a name the system cannot expand: shown as given
            return fileName;
        if (length < full.size()) {
            full.resize(length);
            return Narrow(full);
        }
        full.resize(length); // the size needed, NUL included
    }
}

const std::string_view PathSeparators = "\\:/";
