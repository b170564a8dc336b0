// Where the focus goes when it enters a field: into the edit, unless it went to the
// browse button (Shift+Tab, a click); and typing there is the field's change.
#include <functional>

#include <gtest/gtest.h>

#include "lib/QMXFilenameEdit_U.h"
#include "tests/lib/filenameedit/fetest.h"
#include "tests/lib/filenameedit/fieldsform.h"

namespace {

class FocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_.reset(Create<TFieldsForm>(nullptr));
        ShowActive(form_.get());
    }

    // The layer's focused control, once the toolkit agrees on it.
    TWinControl* Focused()
    {
        TWinControl* active = form_->GetActiveControl();
        EXPECT_EQ(NativeFocusedControl(form_.get()), active) << "the toolkit has the focus elsewhere";
        return active;
    }

    TFieldsFormTemplate template_;
    TOwned<TFieldsForm> form_;
};

TEST_F(FocusTest, EnteringAFieldGoesToItsEditUnlessTheButtonTookTheFocus)
{
    TQMXFilenameEdit* fe = form_->feInput;
    struct Case {
        const char* what;
        std::function<TWinControl*()> from;
        std::function<void()> move;
        std::function<TWinControl*()> expected;
    } cases[] = {
        {"Tab forwards", [&] { return form_->edBefore; }, [] { PressKey(vkTab); }, [&] { return fe->edFilename; }},
        {"Shift+Tab backwards", [&] { return form_->feOutput->edFilename; }, [] { PressKey(vkTab, {ssShift}); },
         [&] { return fe->pbBrowse; }},
        {"a click on the button", [&] { return form_->edBefore; }, [&] { ClickOn(fe->pbBrowse); },
         [&] { return fe->pbBrowse; }},
        {"the label's accelerator", [&] { return form_->pbAfter; }, [] { PressKey('I', {ssAlt}); },
         [&] { return fe->edFilename; }},
        {"focusing the field", [&] { return form_->pbAfter; }, [&] { fe->SetFocus(); }, [&] { return fe->edFilename; }},
    };
    TDialogAnswers answers([](TOpenDialog&) { return false; }); // the click browses
    // A field that is a tab stop itself takes the focus first and hands it on.
    for (bool tabStop : {false, true}) {
        fe->SetTabStop(tabStop);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (tabStop ? ", field a tab stop" : ""));
            c.from()->SetFocus();
            ASSERT_EQ(Focused(), c.from());
            c.move();
            EXPECT_EQ(Focused(), c.expected());
        }
    }
    EXPECT_EQ(answers.Calls.size(), 2u);
}

// With another window active the toolkit moves no focus yet; the form's own record of
// the focused control is what the field goes by.
TEST_F(FocusTest, FocusingTheButtonOfAnInactiveWindowLeavesItOnTheButton)
{
    TOwned<TForm> other(Create<TForm>(nullptr));
    ShowActive(other.get());
    TQMXFilenameEdit* fe = form_->feInput;
    fe->pbBrowse->SetFocus();
    EXPECT_EQ(form_->GetActiveControl(), fe->pbBrowse);
    form_->pbAfter->SetFocus();
    fe->SetFocus();
    EXPECT_EQ(form_->GetActiveControl(), fe->edFilename);
}

TEST_F(FocusTest, TypingIntoTheEditIsTheFieldsChange)
{
    TQMXFilenameEdit* fe = form_->feOutput;
    std::vector<std::string> seen;
    fe->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, fe);
        seen.push_back(fe->GetFilename());
    };
    fe->SetFilename("");
    seen.clear();
    fe->SetFocus();
    TypeText("ab");
    EXPECT_EQ(fe->GetFilename(), "ab");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab"}));
}

} // namespace
