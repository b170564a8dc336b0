// Full-path expansion and system error texts, as the failure messages show them.

#include <cerrno>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/rtl/paths.h"
#include "platform/rtl/syserror.h"
#include "tests/support/test_files.h"

namespace {

// Works in a temporary folder and returns to the previous one.
class InTempFolder : public testing::Test {
protected:
    void SetUp() override
    {
        char* previous = getcwd(nullptr, 0);
        previous_ = previous;
        free(previous);
        ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(previous_.c_str()), 0); }

    TTempDir dir_;
    std::string previous_;
};

using ExpandFileNameTest = InTempFolder;

TEST_F(ExpandFileNameTest, MakesNamesAbsoluteAndFoldsDots)
{
    const std::string here = dir_.Path();
    const std::string parent = here.substr(0, here.rfind('/'));
    const struct {
        std::string given, expanded;
    } cases[] = {
        {"", ""},
        {"a.po", here + "/a.po"},
        {"./a.po", here + "/a.po"},
        {"sub/../a.po", here + "/a.po"},
        {"sub/./b/../a.po", here + "/sub/a.po"},
        {"sub//a.po", here + "/sub/a.po"},
        {".", here},
        {"sub/..", here},
        {"..", parent},
        {"sub/", here + "/sub/"},
        {"a b \xC3\xBC.po", here + "/a b \xC3\xBC.po"},
        {"/", "/"},
        {"/..", "/"},
        {"//x///y", "/x/y"},
        {"/x/y/..", "/x"},
        {"/x/./y/", "/x/y/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandFileName(c.given), c.expanded) << '"' << c.given << '"';
}

// "link/.." is the folder above the link's target, not the link's own
// folder: it is not folded.
TEST_F(ExpandFileNameTest, LeavesLinksUnresolvedAndDoesNotFoldThroughThem)
{
    ASSERT_EQ(symlink("/usr/share", (dir_ / "link").c_str()), 0);
    ASSERT_EQ(mkdir((dir_ / "sub").c_str(), 0755), 0);
    EXPECT_EQ(ExpandFileName("link/a.po"), dir_ / "link/a.po");
    EXPECT_EQ(ExpandFileName("link/../a.po"), dir_ / "link/../a.po");
    EXPECT_EQ(ExpandFileName("link/../../a.po"), dir_ / "link/../../a.po");
    EXPECT_EQ(ExpandFileName("link/./x/../a.po"), dir_ / "link/a.po");
    EXPECT_EQ(ExpandFileName("sub/../link/../a.po"), dir_ / "link/../a.po");
}

// The test runs in the C locale: English texts, no trailing period.
TEST(SysErrorMessageTest, GivesTheSystemsText)
{
    EXPECT_EQ(SysErrorMessage(ENOENT), "No such file or directory");
    EXPECT_EQ(SysErrorMessage(EACCES), "Permission denied");
    EXPECT_EQ(SysErrorMessage(EISDIR), "Is a directory");
    EXPECT_EQ(SysErrorMessage(EWOULDBLOCK), "Resource temporarily unavailable");
    EXPECT_EQ(SysErrorMessage(123456), "Unknown error 123456");
    EXPECT_EQ(SysErrorMessage(kErrorSharingViolation),
              "The process cannot access the file because it is being used by another process");
}

} // namespace
