// The window driven from the keyboard: Enter in either field and Alt+P run Process,
// Alt+I and Alt+O go to the fields and select their text, and Tab runs input, its browse button, Process,
// Close, output, its browse button and round.
#include <filesystem>

#include "tests/app/apptest.h"

namespace {

// These tests press keys on the main form and judge the outcome by the focused control, the
// fields' names, the files in the test folder and the messages that a TMessages object records.
// That object is made before the keys that may bring up a message. One form serves a whole test,
// so the loops put names and files back between cases; otherwise a result left by one case could
// pass for the next one's.
const TMessagePath kPaths[] = {TMessagePath::TaskDialog, TMessagePath::Classic};

TEST_F(MainWindowTest, EnterInEitherFieldProcessesAndReportsSuccessOnce)
{
    // A second input beside default.po. The third case compares its output with expected/he.po, so
    // the typed name has to be the one that was read.
    WriteFile(Folder("in.po"), Fixture("he.po"));
    struct Case {
        TQMXFilenameEdit* field;
        const char* typed; // nullptr: only clicked into
        const char* output;
        const char* converted; // the fixture the output is made from
    };
    // Typing in one field must leave the other's name in force: "in.po" still goes to output.po,
    // and "typed.po" is still made from default.po.
    const Case cases[] = {
        {Form1->feInput, nullptr, "output.po", kCatalogue},
        {Form1->feOutput, nullptr, "output.po", kCatalogue},
        {Form1->feInput, "in.po", "output.po", "he.po"},
        {Form1->feOutput, "typed.po", "typed.po", kCatalogue},
    };
    for (TMessagePath path : kPaths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field->GetName() + " " + (c.typed ? c.typed : "as shown") + ", " + PathName(path));
            // The fourth case leaves "typed.po" in the output field, while the first case of the
            // next message path expects output.po.
            Form1->feInput->SetFilename("default.po");
            Form1->feOutput->SetFilename("output.po");
            // Three of the four cases write output.po, so a file left by the case before would
            // satisfy the Exists check even if Enter did nothing.
            std::filesystem::remove(Folder(c.output));
            TMessages messages(path, noLibraries_.Path());
            if (c.typed)
                Type(c.field, c.typed);
            else
                ClickInto(c.field);
            ASSERT_EQ(Focused(), c.field->edFilename);
            PressKey(vkReturn);
            ASSERT_TRUE(Exists(Folder(c.output)));
            EXPECT_EQ(ReadFile(Folder(c.output)), Fixture(std::string("expected/") + c.converted));
            // Comparing the whole list also fails on a second message, not just on a wrong or
            // absent one.
            EXPECT_EQ(messages.All(), std::vector<TShownMessage>{ProcessedOK(path)});
            EXPECT_EQ(ReadFile(Folder("default.po")), Fixture(kCatalogue));
            EXPECT_TRUE(Form1->Showing());
        }
    }
}

TEST_F(MainWindowTest, AltIAndAltOSelectTheirFieldsTextSoThatTypingReplacesIt)
{
    struct Case {
        int key;
        TWinControl* from;
        TWinControl* to;
    };
    // From inside the field too: its edit (where the caret is right after start-up) and
    // its own button.
    const Case cases[] = {
        {'I', Form1->feInput->edFilename, Form1->feInput->edFilename},
        {'I', Form1->feInput->pbBrowse, Form1->feInput->edFilename},
        {'O', Form1->feOutput->edFilename, Form1->feOutput->edFilename},
        {'O', Form1->feOutput->pbBrowse, Form1->feOutput->edFilename},
        {'I', Form1->pbClose, Form1->feInput->edFilename},
        {'I', Form1->feOutput->edFilename, Form1->feInput->edFilename},
        {'I', Form1->feOutput->pbBrowse, Form1->feInput->edFilename},
        {'O', Form1->pbProcess, Form1->feOutput->edFilename},
        {'O', Form1->feInput->edFilename, Form1->feOutput->edFilename},
        {'O', Form1->feInput->pbBrowse, Form1->feOutput->edFilename},
    };
    // One recorder spans all ten cases; it must still be empty at the end, which shows that no key
    // started Process.
    TMessages messages(TMessagePath::Classic, noLibraries_.Path());
    // Checked before the loop, because FocusOn moves the focus away from where start-up put it.
    ASSERT_EQ(Focused(), Form1->feInput->edFilename) << "after start-up";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->GetParent()->GetName() + "." + c.from->GetName() + " Alt+" + char(c.key));
        FocusOn(c.from);
        PressKey(c.key, {ssAlt});
        EXPECT_EQ(Focused(), c.to);
        // The field's text is selected, as the system's dialogs do: typing replaces it.
        TypeText("x.po");
        // Every target in the table is a field's edFilename, so its parent is the field itself;
        // the cast is unchecked and relies on that.
        auto* field = static_cast<TQMXFilenameEdit*>(c.to->GetParent());
        EXPECT_EQ(field->GetFilename(), "x.po");
        // With "x.po" left in place, a later case would pass even if its typing never arrived.
        field->SetFilename(field == Form1->feInput ? "default.po" : "output.po");
    }
    EXPECT_TRUE(messages.All().empty());
    EXPECT_FALSE(Exists(Folder("output.po")));
}

TEST_F(MainWindowTest, AltPProcessesFromAnywhere)
{
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // pointers to different classes.
    for (TWinControl* from :
         {static_cast<TWinControl*>(Form1->feInput->edFilename), static_cast<TWinControl*>(Form1->feOutput->pbBrowse),
          static_cast<TWinControl*>(Form1->pbClose)}) {
        SCOPED_TRACE(from->GetName());
        std::filesystem::remove(Folder("output.po"));
        TMessages messages(TMessagePath::TaskDialog, noLibraries_.Path());
        FocusOn(from);
        PressKey('P', {ssAlt});
        ASSERT_TRUE(Exists(Folder("output.po")));
        EXPECT_EQ(ReadFile(Folder("output.po")), Expected());
        EXPECT_EQ(messages.All(), std::vector<TShownMessage>{ProcessedOK(TMessagePath::TaskDialog)});
    }
}

TEST_F(MainWindowTest, TabRunsInputProcessCloseOutputAndWrapsRound)
{
    TWinControl* const order[] = {
        Form1->feInput->edFilename,  Form1->feInput->pbBrowse, Form1->pbProcess, Form1->pbClose,
        Form1->feOutput->edFilename, Form1->feOutput->pbBrowse};
    ASSERT_EQ(Focused(), order[0]) << "showing puts the caret in the input field";
    // With six controls i runs from 1 to 6, and 6 % 6 is 0, so the last Tab has to come back to
    // the input field's edit.
    for (std::size_t i = 1; i <= std::size(order); ++i) {
        PressKey(vkTab);
        EXPECT_EQ(Focused(), order[i % std::size(order)]) << "Tab number " << i;
    }
    // Backwards the focus goes into a field's button first; from there on to its edit.
    for (std::size_t i = std::size(order); i-- > 0;) {
        // The forward loop ended on order[0], so the first Shift+Tab wraps to order[5]. The
        // condition tests i before lowering it, so the body sees 5 down to 0 and the unsigned
        // index is never used after passing zero.
        PressKey(vkTab, {ssShift});
        EXPECT_EQ(Focused(), order[i]) << "Shift+Tab back to " << order[i]->GetName();
    }
}

} // namespace
