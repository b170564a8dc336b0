// Process and its failures: a missing input is one error box and no output, the window
// staying as it was, and so is an input larger than memory, named; a second run
// rewrites the output from the input.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "tests/app/apptest.h"
#include "tests/support/huge_file.h"

namespace {

TEST_F(MainWindowTest, AMissingInputShowsOneErrorBoxAndLeavesTheOutputAlone)
{
    const std::optional<std::string> outputsBefore[] = {std::nullopt, "an older output\r\n"};
    for (const std::optional<std::string>& before : outputsBefore) {
        SCOPED_TRACE(before ? "with an output" : "without an output");
        std::filesystem::remove(Folder("output.po"));
        if (before)
            WriteFile(Folder("output.po"), *before);
        Type(Form1->feInput, "missing.po");
        const auto files = Snapshot(dir_.Path());
        TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());

        PressKey(vkReturn);

        ASSERT_EQ(messages.All().size(), 1u) << "one box, and no success message";
        ASSERT_EQ(messages.Boxes().size(), 1u);
        const TMessageBoxRequest& box = messages.Boxes()[0];
        EXPECT_EQ(box.caption, "Ordinex");
        EXPECT_EQ(box.type, mtError);
        EXPECT_EQ(box.buttons, TMsgDlgButtons{mbOK});
        EXPECT_TRUE(box.text.starts_with("Cannot open file ")) << box.text;
        EXPECT_TRUE(box.text.ends_with(".") && !box.text.ends_with("..")) << box.text;
        EXPECT_NE(box.text.find("missing.po"), std::string::npos) << box.text;
        EXPECT_EQ(Snapshot(dir_.Path()), files) << "nothing made or changed";

        EXPECT_TRUE(Form1->Showing());
        EXPECT_TRUE(NativeVisible(Form1));
        EXPECT_EQ(Form1->feInput->GetFilename(), "missing.po");
        EXPECT_EQ(Form1->feOutput->GetFilename(), "output.po");
        EXPECT_EQ(NativeText(Form1->feInput->edFilename), "missing.po");
        EXPECT_EQ(NativeText(Form1->feOutput->edFilename), "output.po");
    }

    // Corrected, the same window processes.
    TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());
    Type(Form1->feInput, "default.po");
    PressKey(vkReturn);
    EXPECT_EQ(messages.All(), std::vector<TShownMessage>{ProcessedOK(TMessagePath::TaskDialog)});
    EXPECT_EQ(ReadFile(Folder("output.po")), Expected());
}

TEST_F(MainWindowTest, ProcessingAgainRewritesTheOutputFromTheInput)
{
    TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());
    ClickOn(Form1->pbProcess);
    ASSERT_EQ(ReadFile(Folder("output.po")), Expected());

    // Longer than the converted file, so that a rewrite which only overwrote would show.
    WriteFile(Folder("output.po"), "msgid \"changed\"\r\n" + Expected() + "tail\r\n");
    ClickOn(Form1->pbProcess);
    EXPECT_EQ(ReadFile(Folder("output.po")), Expected());

    EXPECT_EQ(ReadFile(Folder("default.po")), Fixture(kCatalogue));
    EXPECT_EQ(messages.All(), std::vector<TShownMessage>(2, ProcessedOK(TMessagePath::TaskDialog)));
}

// A huge input overwritten in place (it has a second name), whose old text
// the disk cannot take a copy of: one error box says so, the window stays,
// and nothing is changed or left beside the file. The cap keeps the copy from
// filling the disk (or, in /dev/shm, memory).
TEST_F(MainWindowTest, AHugeInputWithoutRoomForItsCopyIsLeftAsItWas)
{
    const THugeFile huge;
    if (huge.Path().empty())
        GTEST_SKIP() << "no file system at hand holds a file larger than memory";
    const TFileSizeCap cap(std::uint64_t{16} << 20);
    if (!cap.Held())
        GTEST_SKIP() << "the size of the files written cannot be capped here";
    TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());
    const std::filesystem::path second = std::filesystem::path(PathOf(huge.Path())).replace_filename("second.po");
    std::filesystem::create_hard_link(PathOf(huge.Path()), second);
    const std::uintmax_t size = std::filesystem::file_size(second);
    Type(Form1->feInput, huge.Path());
    Type(Form1->feOutput, huge.Path());
    PressKey(vkReturn);

    ASSERT_EQ(messages.Boxes().size(), 1u) << "one error box, no success message";
    EXPECT_EQ(messages.All().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].caption, "Ordinex");
    EXPECT_EQ(messages.Boxes()[0].text, "Stream write error.");
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(second.parent_path()))
        beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"huge.po", "second.po"}));
    EXPECT_EQ(std::filesystem::file_size(second), size);
    EXPECT_EQ(std::filesystem::hard_link_count(second), 2u);
    EXPECT_FALSE(Exists(Folder("output.po")));
    EXPECT_TRUE(Form1->Showing());
}

} // namespace
