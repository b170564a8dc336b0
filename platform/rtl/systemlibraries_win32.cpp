/*
 * Finds and loads Windows libraries, passing handles as void* so that callers need no Windows
 * types. Loading by file name relies on the system folder search flag and falls back to a full
 * path built from SystemFolder.
 */
#include "platform/rtl/systemlibraries_win32.h"

#include <windows.h>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace win32 {

std::wstring SystemFolder()
{
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
        if (length == 0)
            return {};
        // On success the length leaves out the NUL; when the buffer is too small it is the size
        // needed, NUL included. For a path of 299 characters one round gives 300 and the next 299.
        if (length < folder.size()) {
            folder.resize(length);
            while (!folder.empty() && folder.back() == L'\\')
                folder.pop_back();
            return folder;
        }
        folder.resize(length);
    }
}

bool IsFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A path whose attributes cannot be read counts as no file.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void* LoadFromSystemFolder(const std::wstring& fileName)
{
    HMODULE library = LoadLibraryExW(fileName.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Systems without the search flags (Vista, and 7 without KB2533623) refuse
    // it as an invalid parameter: the full path then names the file instead.
    if (library == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
        const std::wstring folder = SystemFolder();
        if (!folder.empty())
            library = LoadLibraryExW((folder + L'\\' + fileName).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    return library;
}

void* LoadFromPath(const std::wstring& path)
{
    // The flag makes the search for the library's own dependencies start in its folder.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void* ProcAddress(void* library, const char* name)
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

bool Free(void* library) { return ::FreeLibrary(static_cast<HMODULE>(library)) != FALSE; }

} // namespace win32
