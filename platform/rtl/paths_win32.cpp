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

std::wstring WideFileName(std::string_view utf8)
{
    const std::wstring name = Wide(utf8);
    constexpr DWORD kShortEnough = MAX_PATH - 12; // the longest folder name in full without the prefix
    if (name.starts_with(L"\\\\?\\") || name.starts_with(L"\\\\.\\"))
        return name;
    const DWORD length = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr); // its NUL included
    if (length < kShortEnough)
        return name;
    std::wstring full(length, L'\0');
    if (GetFullPathNameW(name.c_str(), length, full.data(), nullptr) != length - 1)
        return name;
    full.resize(length - 1);
    if (full.starts_with(L"\\\\.\\") || full.starts_with(L"\\\\?\\")) // a device
        return name;
    if (full.starts_with(L"\\\\")) // \\server\share\...
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

const std::string_view PathSeparators = "\\:/";
