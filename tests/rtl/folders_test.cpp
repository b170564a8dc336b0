// The working folder and the folder test, one table on every system (its rows
// that differ by system in folder_cases_*.cpp): whether a name is a folder,
// whether it can be entered, and then the working folder as the length query
// and the copy give it, counted in the UTF-8 bytes the program sees (two for
// each Greek letter, one UTF-16 unit on Windows).

#include "platform/rtl/folders.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/rtl/folder_cases.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

const std::string kGreek = "\xCE\xBA\xCE\xB1\xCF\x84\xCE\xAC\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82";
const std::string kSep(1, kSeparator);

std::vector<TFolderCase> FolderCases()
{
    std::vector<TFolderCase> cases = {
        {"Folder", {}, "@" + kSep + kGreek, true, "@" + kSep + kGreek},
        {"SlashAtTheEnd", {}, "@" + kSep + kGreek + "/", true, "@" + kSep + kGreek},
        {"TheRoot", {}, "^", true, "^"},
        {"AFile", {}, "@" + kSep + "file.txt", false, ""},
        {"Missing", {}, "@" + kSep + "missing", false, ""},
        {"NoName", {}, "", false, ""},
    };
    for (TFolderCase& c : SystemFolderCases())
        cases.push_back(std::move(c));
    return cases;
}

// `path` with "@" and "^" put in.
std::string Expanded(const std::string& path, const std::string& dir)
{
    const std::string root = dir.substr(0, dir.find_first_of("/\\") + 1);
    if (path == "^")
        return root;
    return path.starts_with("@") ? dir + path.substr(1) : path;
}

class Folders : public testing::TestWithParam<TFolderCase> {
protected:
    void SetUp() override { previous_ = fs::current_path(); }
    void TearDown() override { fs::current_path(previous_); }

    fs::path previous_;
};

TEST_P(Folders, TellsAFolderEntersItAndGivesItBack)
{
    const TFolderCase& c = GetParam();
    TTempDir temp;
    const std::string dir = Utf8Of(fs::canonical(PathOf(temp.Path())));
    ASSERT_TRUE(fs::create_directory(PathOf(dir + kSep + kGreek)));
    WriteFile(dir + kSep + "file.txt", "x");
    if (c.prepare)
        c.prepare(dir);
    const std::string path = Expanded(c.path, dir);

    EXPECT_EQ(DirectoryExists(path), c.exists);
    ASSERT_TRUE(SetCurrentDirectory(dir));
    EXPECT_EQ(SetCurrentDirectory(path), !c.entered.empty());
    // A name that cannot be entered leaves the working folder as it was.
    const std::string now = c.entered.empty() ? dir : Expanded(c.entered, dir);
    if (c.removedOnceEntered) {
        ASSERT_EQ(Utf8Of(fs::current_path()), now);
        fs::remove(PathOf(now));
        EXPECT_EQ(GetCurrentDirectory(0, nullptr), 0u);
        EXPECT_FALSE(DirectoryExists(path));
        return;
    }

    // Asked for its length first; copied only into a buffer that holds the NUL too.
    EXPECT_EQ(GetCurrentDirectory(0, nullptr), now.size() + 1);
    std::string small(now.size(), 'x');
    EXPECT_EQ(GetCurrentDirectory(small.size(), small.data()), now.size() + 1);
    EXPECT_EQ(small, std::string(now.size(), 'x'));
    std::string exact(now.size() + 1, 'x');
    EXPECT_EQ(GetCurrentDirectory(exact.size(), exact.data()), now.size());
    EXPECT_EQ(exact, now + '\0');
    EXPECT_EQ(Utf8Of(fs::current_path()), now) << "the system's own view";
}

INSTANTIATE_TEST_SUITE_P(Cases, Folders, testing::ValuesIn(FolderCases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
