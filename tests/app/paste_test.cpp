// A name pasted into a field with a line break: a one-line field takes the first line of
// the pasted text, as the system's edit does, so no file name ever holds a line break.
#include "tests/app/apptest.h"

namespace {

TEST_F(MainWindowTest, AFieldTakesTheFirstLineOfAPastedText)
{
    struct Case {
        const char* what;
        std::string pasted, expected;
    };
    const Case cases[] = {
        {"LF", "keep.po\nother.po", "keep.po"},   {"CR LF", "keep.po\r\nother.po\r\n", "keep.po"},
        {"CR", "keep.po\rother.po", "keep.po"},   {"no line break", "whole.po", "whole.po"},
        {"a line break first", "\nother.po", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FocusOn(Form1->feOutput->edFilename);
        Form1->feOutput->edFilename->SetText("");
        PasteText(c.pasted);
        EXPECT_EQ(Form1->feOutput->GetFilename(), c.expected);
        EXPECT_EQ(NativeText(Form1->feOutput->edFilename), c.expected);
    }
    // Pasted at the caret after a name: its first line is added there, the rest dropped.
    FocusOn(Form1->feOutput->edFilename);
    Form1->feOutput->SetFilename("out");
    PressKey(kEndKey);
    PasteText(".po\nmore.po");
    EXPECT_EQ(Form1->feOutput->GetFilename(), "out.po");
}

TEST_F(MainWindowTest, ProcessingAPastedNameWithALineBreakWritesTheFirstLinesFile)
{
    TMessages messages(TMessagePath::Classic, noLibraries_.Path());
    FocusOn(Form1->feOutput->edFilename);
    Form1->feOutput->edFilename->SetText("");
    PasteText("keep.po\nother.po");
    PressKey(vkReturn);
    EXPECT_EQ(ReadFile(Folder("keep.po")), Expected());
    EXPECT_FALSE(Exists(Folder("keep.po\nother.po")));
}

} // namespace
