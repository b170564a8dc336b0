/*
 * Checks how a platform, major and minor number are sorted into a Windows version, using simulated
 * numbers instead of those of the running system. Each table row is put in place by a scope
 * object, then the version value and the Vista test are queried against it. A separate test ties
 * the display names to the same enumeration, which serves as their index.
 */
#include <gtest/gtest.h>

#include "lib/QMXGeneral.h"
#include "tests/support/version_scope.h"

namespace {

struct TVersionCase {
    int platform, major, minor;
    TQMXWindowsVersion expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TVersionCase.
void PrintTo(const TVersionCase& c, std::ostream* out)
{
    *out << "platform " << c.platform << ", version " << c.major << '.' << c.minor;
}

class WindowsVersionTable : public testing::TestWithParam<TVersionCase> {};

TEST_P(WindowsVersionTable, ClassifiesAndNames)
{
    const TVersionCase& c = GetParam();
    // The simulated numbers have to stay in force for both queries below, so the scope is a named
    // local and not a temporary.
    TWindowsVersionScope version(c.platform, c.major, c.minor);
    EXPECT_EQ(QMXWindowsVersion(), c.expected);
    // A high major number is not enough: platform 3, version 10.1 is expected to be wvWinMe, so
    // the answer there must be false.
    EXPECT_EQ(QMXAtLeastVista(), c.expected == wvWinVista);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WindowsVersionTable,
    testing::Values(
        // NT family
        TVersionCase{2, 3, 51, wvWinNT}, TVersionCase{2, 4, 0, wvWinNT}, TVersionCase{2, 4, 90, wvWinNT},
        TVersionCase{2, 5, 0, wvWin2000}, TVersionCase{2, 5, 1, wvWinXP}, TVersionCase{2, 5, 2, wvWin2003},
        TVersionCase{2, 5, 3, wvWin2000}, TVersionCase{2, 5, 10, wvWin2000}, TVersionCase{2, 6, 0, wvWinVista},
        TVersionCase{2, 6, 1, wvWinVista}, TVersionCase{2, 10, 0, wvWinVista},
        // the older family, told apart by the minor version alone
        TVersionCase{1, 4, 0, wvWin95}, TVersionCase{1, 4, 10, wvWin98}, TVersionCase{1, 4, 90, wvWinMe},
        TVersionCase{1, 4, 3, wvWinMe}, TVersionCase{1, 5, 10, wvWin98},
        // any platform other than 2 counts as the older family
        TVersionCase{0, 6, 0, wvWin95}, TVersionCase{3, 10, 1, wvWinMe}),
    [](const testing::TestParamInfo<TVersionCase>& info) {
        const TVersionCase& c = info.param;
        // Test names must be unique and may not contain dots, hence the underscores: 2, 5, 1
        // becomes Platform2_5_1. Two rows with the same three numbers would clash.
        return "Platform" + std::to_string(c.platform) + "_" + std::to_string(c.major) + "_" + std::to_string(c.minor);
    });

TEST(WindowsVersion, DisplayNames)
{
    // The order is that of the enumeration values; wvWinXP, for example, has to select the sixth
    // entry.
    const std::array<std::string, 8> expected = {"Windows 95",   "Windows 98", "Windows Me",   "Windows NT",
                                                 "Windows 2000", "Windows XP", "Windows 2003", "Windows Vista"};
    EXPECT_EQ(QMXWindowsVersionNames, expected);
    EXPECT_EQ(QMXWindowsVersionNames[wvWinXP], "Windows XP");
}

} // namespace
