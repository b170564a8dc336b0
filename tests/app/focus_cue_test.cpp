// What shows where the keyboard is: a button reached by Tab or Shift+Tab draws its focus
// frame, and an edit reached that way has its text selected; other moves show neither.
// The focused button is drawn as the one Enter clicks, Process while no button has it.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <initializer_list>
#include <vector>

#include "tests/app/apptest.h"
#include "tests/support/qtnative.h"

namespace {

// Whether the style draws the focus frame on the button (Qt draws it only for a focus
// the keyboard moved).
bool DrawsFocusFrame(TButton* button)
{
    QStyleOptionButton option;
    option.initFrom(qobject_cast<QPushButton*>(Native(button)));
    return option.state.testFlag(QStyle::State_HasFocus) && option.state.testFlag(QStyle::State_KeyboardFocusChange);
}

// The buttons drawn as the one Enter clicks.
std::vector<TButton*> DrawnAsDefault()
{
    std::vector<TButton*> drawn;
    for (TButton* button : {Form1->feInput->pbBrowse, Form1->pbProcess, Form1->pbClose, Form1->feOutput->pbBrowse})
        if (qobject_cast<QPushButton*>(Native(button))->isDefault())
            drawn.push_back(button);
    return drawn;
}

QString SelectedText(TQMXFilenameEdit* field)
{
    return qobject_cast<QLineEdit*>(Native(field->edFilename))->selectedText();
}

TEST_F(MainWindowTest, ButtonsReachedByTabOrShiftTabDrawTheirFocusFrame)
{
    TButton* const buttons[] = {Form1->feInput->pbBrowse, Form1->pbProcess, Form1->pbClose, Form1->feOutput->pbBrowse};
    for (TButton* button : buttons) {
        SCOPED_TRACE(button->GetParent()->GetName() + "." + button->GetName());
        FocusOn(button);
        EXPECT_FALSE(DrawsFocusFrame(button)) << "focused by the program, before any key";
    }
    Form1->feInput->edFilename->SetFocus();
    for (TButton* button : buttons) { // the Tab order runs through them in this order
        PressKey(Qt::Key_Tab);
        if (Focused() == Form1->feOutput->edFilename)
            PressKey(Qt::Key_Tab);
        ASSERT_EQ(Focused(), button);
        EXPECT_TRUE(DrawsFocusFrame(button)) << "Tab to " << button->GetName();
        EXPECT_EQ(DrawnAsDefault(), std::vector<TButton*>{button}) << "the focused button takes Enter";
    }
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier); // back to the output field's edit
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Focused(), Form1->pbClose);
    EXPECT_TRUE(DrawsFocusFrame(Form1->pbClose)) << "Shift+Tab";
}

// Away from the buttons, Process is the one Enter clicks again and is drawn so.
TEST_F(MainWindowTest, TheDefaultLookReturnsToProcessWhenNoButtonHasTheFocus)
{
    for (TWinControl* control :
         std::initializer_list<TWinControl*>{Form1->feInput->edFilename, Form1->pbClose, Form1->feOutput->edFilename}) {
        SCOPED_TRACE(control->GetParent()->GetName() + "." + control->GetName());
        FocusOn(control);
        TButton* expected = control == Form1->pbClose ? Form1->pbClose : Form1->pbProcess;
        EXPECT_EQ(DrawnAsDefault(), std::vector<TButton*>{expected});
    }
}

TEST_F(MainWindowTest, TabShiftTabAndTheLabelsAcceleratorsIntoAnEditSelectItsText)
{
    struct Case {
        const char* what;
        TWinControl* from;
        Qt::Key key;
        TQMXFilenameEdit* into;
        QString selected;
    };
    const Case cases[] = {
        {"Tab from Close", Form1->pbClose, Qt::Key_Tab, Form1->feOutput, "output.po"},
        {"Tab round from the last button", Form1->feOutput->pbBrowse, Qt::Key_Tab, Form1->feInput, "default.po"},
        {"Shift+Tab from the button", Form1->feOutput->pbBrowse, Qt::Key_Backtab, Form1->feOutput, "output.po"},
        {"Alt+I", Form1->pbProcess, Qt::Key_I, Form1->feInput, "default.po"},
        {"Alt+O", Form1->pbProcess, Qt::Key_O, Form1->feOutput, "output.po"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FocusOn(c.from);
        if (c.key == Qt::Key_Tab)
            PressKey(c.key);
        else if (c.key == Qt::Key_Backtab)
            PressKey(c.key, Qt::ShiftModifier);
        else
            PressKey(c.key, Qt::AltModifier);
        ASSERT_EQ(Focused(), c.into->edFilename);
        EXPECT_EQ(SelectedText(c.into), c.selected);
    }
}

} // namespace
