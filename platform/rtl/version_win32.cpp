#include <windows.h>

#include "platform/rtl/version_os.h"

// GetVersionExW reports what the program's manifest declares it supports: a
// program that declares nothing newer sees Windows 8 (6.2) on later systems.
TSystemVersion QuerySystemVersion()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL known = GetVersionExW(&info);
#pragma GCC diagnostic pop
    if (!known)
        return {VER_PLATFORM_WIN32_NT, 0, 0};
    return {static_cast<int>(info.dwPlatformId), static_cast<int>(info.dwMajorVersion),
            static_cast<int>(info.dwMinorVersion)};
}
