// The working folder and the folder test on Windows: lengths count the UTF-8
// bytes the program sees, not the UTF-16 units the system counts.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/rtl/folders.h"
#include "tests/support/test_files.h"

namespace {

// The current folder belongs to the whole process, so each test puts back the one it found.
// TearDown runs before dir_ is destroyed, which matters because Windows does not remove a folder
// that is some process's current one.
class WorkingFolderTest : public testing::Test {
protected:
    void SetUp() override { previous_ = std::filesystem::current_path(); }
    void TearDown() override { std::filesystem::current_path(previous_); }

    TTempDir dir_;
    std::filesystem::path previous_;
};

TEST_F(WorkingFolderTest, LengthQueryAndCopyCountUtf8Bytes)
{
    // Two bytes in UTF-8 but one unit in UTF-16 for each Greek letter.
    const std::string folder = dir_ / "\xCE\xBA\xCE\xB1\xCF\x84\xCE\xAC\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82";
    ASSERT_TRUE(std::filesystem::create_directory(PathOf(folder)));
    ASSERT_TRUE(SetCurrentDirectory(folder));

    // A size query counts the closing NUL. The nine letters add 18 to the length here, where a
    // count of UTF-16 units would add 9.
    EXPECT_EQ(GetCurrentDirectory(0, nullptr), folder.size() + 1);
    std::string small(folder.size(), 'x'); // no room for the NUL
    // A buffer one byte short gets the same answer as the size query and is left untouched, so a
    // result larger than the buffer means nothing was copied.
    EXPECT_EQ(GetCurrentDirectory(small.size(), small.data()), folder.size() + 1);
    EXPECT_EQ(small, std::string(folder.size(), 'x'));
    std::string exact(folder.size() + 1, 'x');
    // On success the NUL is written but not counted, so the result is one less than the buffer
    // size.
    EXPECT_EQ(GetCurrentDirectory(exact.size(), exact.data()), folder.size());
    EXPECT_EQ(exact, folder + '\0');
    EXPECT_EQ(Utf8Of(std::filesystem::current_path()), folder) << "the system's own view";
}

TEST_F(WorkingFolderTest, AFolderThatCannotBeEnteredLeavesTheCurrentOne)
{
    ASSERT_TRUE(SetCurrentDirectory(dir_.Path()));
    WriteFile(dir_ / "file.txt", "x");
    // A missing folder, a plain file and an empty name must each fail and leave the current folder
    // as it was.
    for (const std::string& bad : {dir_ / "missing", dir_ / "file.txt", std::string()}) {
        EXPECT_FALSE(SetCurrentDirectory(bad)) << bad;
        EXPECT_EQ(Utf8Of(std::filesystem::current_path()), dir_.Path()) << bad;
    }
    EXPECT_TRUE(SetCurrentDirectory(dir_.Path() + "/"));
}

TEST(DirectoryExists, AsksTheFileSystem)
{
    TTempDir dir;
    const std::string folder = dir / "\xE7\xBF\xBB\xE8\xA8\xB3";
    ASSERT_TRUE(std::filesystem::create_directory(PathOf(folder)));
    WriteFile(dir / "file.txt", "x");
    // A trailing separator of either kind is accepted. The first three characters of a drive path
    // are its root, such as C:\, where the separator is part of the name. A plain file does not
    // count as a folder.
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {folder, true},
        {folder + "\\", true},
        {folder + "/", true},
        {dir.Path().substr(0, 3), true},
        {dir / "file.txt", false},
        {dir / "missing", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryExists(c.path), c.exists) << c.path;
}

} // namespace
