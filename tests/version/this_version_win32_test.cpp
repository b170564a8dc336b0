// The version this system reports, read before any of the program's code.

#include <gtest/gtest.h>

#include "lib/QMXGeneral.h"
#include "platform/rtl/version.h"
#include "tests/version/system_win32.h"

namespace {

// Read by this program's own initialisers, the first code of ours to run.
const int platformBeforeMain = Win32Platform;
const int majorBeforeMain = Win32MajorVersion;
const int minorBeforeMain = Win32MinorVersion;

TEST(WindowsVersion, IsWhatTheSystemReportsFromTheStart)
{
    EXPECT_EQ(Win32Platform, VER_PLATFORM_WIN32_NT);
    // GetVersion is the system's other query, under the same manifest rules.
    const unsigned version = OldVersionQuery();
    EXPECT_EQ(Win32MajorVersion, static_cast<int>(version & 0xFF));
    EXPECT_EQ(Win32MinorVersion, static_cast<int>(version >> 8 & 0xFF));
    EXPECT_EQ(version & 0x80000000u, 0u) << "the NT family";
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
