#pragma once
// The running system's version, as the Windows version query reports it:
// platform identifier, major and minor version. Fixed before any of the
// program's own code runs; elsewhere than on Windows the layer reports the NT
// family at version 10.0, a current system.

constexpr int VER_PLATFORM_WIN32s = 0;
constexpr int VER_PLATFORM_WIN32_WINDOWS = 1; // Windows 95, 98, Me
constexpr int VER_PLATFORM_WIN32_NT = 2;

// Read-only views of the values.
extern const int& Win32Platform;
extern const int& Win32MajorVersion;
extern const int& Win32MinorVersion;

// Test seam: makes the process report another system until called again.
void SetWindowsVersionForTesting(int platform, int major, int minor);
