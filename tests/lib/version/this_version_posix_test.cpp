// The version this system reports: no Windows here, so the layer's own.

#include <gtest/gtest.h>

#include "lib/QMXGeneral.h"
#include "platform/rtl/version.h"

namespace {

TEST(WindowsVersion, ThisSystemIsACurrentNtVersion)
{
    EXPECT_EQ(Win32Platform, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(Win32MajorVersion, 10);
    EXPECT_EQ(Win32MinorVersion, 0);
    EXPECT_TRUE(QMXAtLeastVista());
}

} // namespace
