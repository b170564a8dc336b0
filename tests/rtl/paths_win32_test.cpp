// Full-path expansion and system error texts on Windows, as the failure
// messages show them; long names as the system calls get them.

#include <windows.h>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/rtl/paths.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/wide_win32.h"
#include "tests/support/test_files.h"

namespace {

// Works in a temporary folder and returns to the previous one.
class ExpandFileNameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the folder is changed, or TearDown would have nowhere to return to.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(PathOf(dir_.Path()));
    }
    // Runs before dir_ is destroyed, so the process has left the folder by then; Windows refuses
    // to delete a directory that is a process's current one.
    void TearDown() override { std::filesystem::current_path(previous_); }

    TTempDir dir_;
    std::filesystem::path previous_;
};

TEST_F(ExpandFileNameTest, MakesNamesAbsoluteFoldsDotsAndTurnsSlashes)
{
    const std::string here = dir_.Path();
    // Cutting at the last backslash relies on Path() using backslashes and having none at its end.
    const std::string parent = here.substr(0, here.rfind('\\'));
    // A name such as \x\y has a root but no drive and takes the current one, so the expected text
    // must follow wherever the temporary folder lies.
    const std::string drive = here.substr(0, 2); // "C:"
    const std::string greek = "\xCE\xB1\xCE\xB2\xCE\xB3.po", japanese = "\xE7\xBF\xBB\xE8\xA8\xB3.po";
    const struct {
        std::string given, expanded;
    } cases[] = {
        {"", ""},
        {"a.po", here + "\\a.po"},
        {".\\a.po", here + "\\a.po"},
        {"sub\\..\\a.po", here + "\\a.po"},
        {"sub/./b/../a.po", here + "\\sub\\a.po"},
        {"..", parent},
        {"sub\\", here + "\\sub\\"},
        {greek, here + "\\" + greek},
        {japanese, here + "\\" + japanese},
        {"\\x\\y\\..", drive + "\\x"},
        {"D:\\x\\.\\y", "D:\\x\\y"},
        {"\\\\server\\share\\x\\..\\y.po", "\\\\server\\share\\y.po"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandFileName(c.given), c.expanded) << '"' << c.given << '"';
}

// Past MAX_PATH in full a name needs the prefix wherever long paths are not
// enabled; a shorter one, a device and a prefixed one stay as they are.
TEST_F(ExpandFileNameTest, LongNamesAreGivenInFullWithThePrefix)
{
    const std::wstring here = PathOf(dir_.Path()).wstring();
    const std::string longName(250, 'n');
    const std::wstring wideLong(250, L'n');
    const struct {
        std::string given;
        std::wstring system;
    } cases[] = {
        {"a.po", L"a.po"},
        {"sub\\..\\a.po", L"sub\\..\\a.po"},
        {"NUL", L"NUL"},
        {"\\\\.\\COM1", L"\\\\.\\COM1"},
        {longName, L"\\\\?\\" + here + L"\\" + wideLong},
        {"sub/../" + longName, L"\\\\?\\" + here + L"\\" + wideLong},
        {"D:\\x\\" + longName, L"\\\\?\\D:\\x\\" + wideLong},
        {"\\\\server\\share\\" + longName, L"\\\\?\\UNC\\server\\share\\" + wideLong},
        {"\\\\?\\D:\\x\\..\\" + longName, L"\\\\?\\D:\\x\\..\\" + wideLong},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(WideFileName(c.given) == c.system) << '"' << c.given << '"';
}

TEST(SysErrorMessageTest, GivesTheSystemsTextWithoutItsEnd)
{
    // The wording depends on the system's language, so only the form of the texts is checked.
    for (const DWORD code :
         {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_DISK_FULL}) {
        const std::string text = SysErrorMessage(static_cast<int>(code));
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_NE(text.back(), '.') << code;
        // Without the cast, a UTF-8 byte above 0x7F would be negative in a signed char and count
        // as less than a space.
        EXPECT_GT(static_cast<unsigned char>(text.back()), ' ') << code;
        // rfind with position 0 tests for a prefix: it gives 0 only if the full system text starts
        // with the shortened one.
        EXPECT_EQ(SystemErrorText(static_cast<int>(code)).rfind(text, 0), 0u) << "only the end is cut";
    }
    EXPECT_NE(SysErrorMessage(ERROR_FILE_NOT_FOUND), SysErrorMessage(ERROR_ACCESS_DENIED));
    EXPECT_EQ(kErrorSharingViolation, static_cast<int>(ERROR_SHARING_VIOLATION));
    // A code without a system text falls back to its decimal number, here 783138543.
    EXPECT_EQ(SysErrorMessage(0x2EADBEEF), "Unknown error " + std::to_string(0x2EADBEEF));
}

} // namespace
