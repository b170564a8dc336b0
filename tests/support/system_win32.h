#pragma once
// The system's own answers, for tests whose code under test declares names
// that <windows.h> has too (GetProcAddress, FreeLibrary, VER_PLATFORM_WIN32_NT)
// and so cannot see it.

#include <string>

// The system folder, as GetSystemDirectoryW gives it.
std::string SystemFolderOfWindows();
// kernel32.dll as the process holds it, and an export as the system finds it.
void* KernelModule();
void* KernelExport(const char* name);
// IsWow64Process called directly; false when the call fails.
bool IsWow64Direct(bool& wow64);
// GetVersion's value: major version in the low byte, minor in the next,
// the top bit clear for the NT family.
unsigned OldVersionQuery();
