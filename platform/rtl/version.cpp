#include "platform/rtl/version.h"

#include "platform/rtl/version_os.h"

namespace {
// Filled ahead of every other initialiser of the program (init_priority 101
// is the first the toolchain leaves to programs), so the values hold before
// any of the program's own code runs.
[[gnu::init_priority(101)]] TSystemVersion version = QuerySystemVersion();
} // namespace

const int& Win32Platform = version.platform;
const int& Win32MajorVersion = version.major;
const int& Win32MinorVersion = version.minor;

void SetWindowsVersionForTesting(int platform, int major, int minor) { version = {platform, major, minor}; }
