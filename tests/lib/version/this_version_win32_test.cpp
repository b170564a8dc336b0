// The version this system reports, read before any of the program's code.

#include <gtest/gtest.h>

#include "lib/QMXGeneral.h"
#include "platform/rtl/version.h"
#include "tests/support/system_win32.h"

namespace {

// Read by this program's own initialisers, the first code of ours to run.
const int platformBeforeMain = Win32Platform;
const int majorBeforeMain = Win32MajorVersion;
const int minorBeforeMain = Win32MinorVersion;

TEST(WindowsVersion, IsWhatTheSystemReportsFromTheStart)
{
    // GetVersion is the system's other query, under the same manifest rules; its top bit
    // is clear on the NT family and set on Windows 95, 98 and Me (and on Win32s, which
    // reports 3.x), whichever the system (or Wine's setting) reports.
    const unsigned version = OldVersionQuery();
    EXPECT_EQ(Win32MajorVersion, static_cast<int>(version & 0xFF));
    EXPECT_EQ(Win32MinorVersion, static_cast<int>(version >> 8 & 0xFF));
    const int family = (version & 0x80000000u) == 0 ? VER_PLATFORM_WIN32_NT
                       : (version & 0xFF) < 4       ? VER_PLATFORM_WIN32s
                                                    : VER_PLATFORM_WIN32_WINDOWS;
    EXPECT_EQ(Win32Platform, family);
    RecordProperty("family", family);
    EXPECT_EQ(platformBeforeMain, Win32Platform);
    EXPECT_EQ(majorBeforeMain, Win32MajorVersion);
    EXPECT_EQ(minorBeforeMain, Win32MinorVersion);
}

TEST(WindowsVersion, ClassifiesThisSystem)
{
    // Wine reports Windows 7 (6.1) unless told otherwise.
    const TQMXWindowsVersion version = QMXWindowsVersion();
    if (Win32MajorVersion >= 6) {
        EXPECT_EQ(version, wvWinVista);
        EXPECT_TRUE(QMXAtLeastVista());
    } else {
        EXPECT_NE(version, wvWinVista) << QMXWindowsVersionNames[version];
        EXPECT_FALSE(QMXAtLeastVista());
    }
    RecordProperty("system", QMXWindowsVersionNames[version] + " (" + std::to_string(Win32MajorVersion) + "." +
                                 std::to_string(Win32MinorVersion) + ")");
}

} // namespace
