#pragma once
// The kernel's library calls, for dynlibs_win32.cpp: that file defines
// functions of the same names as kernel32's (GetProcAddress, FreeLibrary), so
// it cannot see <windows.h>.

#include <string>

namespace win32 {

// The system folder, without a trailing backslash; empty if unknown.
std::wstring SystemFolder();
bool IsFile(const std::wstring& path);
// From the system folder only; nullptr on failure.
void* LoadFromSystemFolder(const std::wstring& fileName);
// Exactly the file at `path` (a full path); nullptr on failure.
void* LoadFromPath(const std::wstring& path);
void* ProcAddress(void* library, const char* name);
bool Free(void* library);

} // namespace win32
