// Process and its failures: a missing input is one error box and no output, the window
// staying as it was, and so is an input larger than memory, named; a second run
// rewrites the output from the input.
#include "tests/app/apptest.h"
#include "tests/support/huge_file.h"

#include <filesystem>
#include <optional>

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

// An input larger than memory read whole: the error box names it, as it
// names a file it cannot open.
TEST_F(MainWindowTest, OutOfMemoryNamesTheInput)
{
    const THugeFile huge;
    if (huge.Path().empty())
        GTEST_SKIP() << "no file system at hand holds a file larger than memory";
    TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());
    // Overwritten in place, as a file with a second name is, the input is
    // read whole (otherwise it is read in parts while the output is written).
    const std::filesystem::path second = std::filesystem::path(PathOf(huge.Path())).replace_filename("second.po");
    std::filesystem::create_hard_link(PathOf(huge.Path()), second);
    Type(Form1->feInput, huge.Path());
    Type(Form1->feOutput, huge.Path());
    PressKey(vkReturn);

    ASSERT_EQ(messages.Boxes().size(), 1u) << "one error box, no success message";
    EXPECT_EQ(messages.All().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].caption, "Ordinex");
    EXPECT_EQ(messages.Boxes()[0].text, huge.Path() + ": Out of memory.");
    EXPECT_FALSE(Exists(Folder("output.po")));
    EXPECT_TRUE(Form1->Showing());
}

} // namespace
