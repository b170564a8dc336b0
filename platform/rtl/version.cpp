#include "platform/rtl/version.h"

namespace {
// Constant-initialised, so they hold before any dynamic initialisation runs.
int platformId = VER_PLATFORM_WIN32_NT;
int majorVersion = 10;
int minorVersion = 0;
} // namespace

const int& Win32Platform = platformId;
const int& Win32MajorVersion = majorVersion;
const int& Win32MinorVersion = minorVersion;

void SetWindowsVersionForTesting(int platform, int major, int minor)
{
    platformId = platform;
    majorVersion = major;
    minorVersion = minor;
}
