// The common-controls stand-in's TaskDialog, called as a program calls it:
// loaded by its Windows name, shown on the running application.
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/dynlibs.h"
#include "platform/stubs/comctl32/commctrl.h"
#include "tests/support/library_state.h"
#include "tests/support/modal_answer.h"

namespace {

const std::string standIn = STAND_IN_DIR "/comctl32.so";

// What the dialog showed.
struct TShown {
    // Text and icon are copied out here, since the tests read them after the call has returned and
    // the dialog is gone.
    QString title;
    // Tells a dialog without the instruction label from one whose label is empty; `instruction` is
    // an empty string in both.
    bool hasInstruction = false;
    QString instruction;
    QString content;
    // Each stays 0 when its label is not found.
    double instructionSize = 0, contentSize = 0; // font sizes in points
    QImage icon;                                 // null when none was shown
    std::vector<std::string> buttons;            // object names, left to right
    std::string defaultButton;
    // Good only for comparing addresses with an owner the test still has.
    QWidget* parent = nullptr;
};

// Finds the labels by object name and leaves the defaults of TShown for one that is missing, so a
// test can check for absence. It has to run while the dialog is still open.
TShown inspect(QDialog& dialog)
{
    TShown shown;
    shown.title = dialog.windowTitle();
    if (auto* instruction = dialog.findChild<QLabel*>("mainInstruction")) {
        shown.hasInstruction = true;
        shown.instruction = instruction->text();
        shown.instructionSize = instruction->font().pointSizeF();
    }
    if (auto* content = dialog.findChild<QLabel*>("content")) {
        shown.content = content->text();
        shown.contentSize = content->font().pointSizeF();
    }
    if (auto* icon = dialog.findChild<QLabel*>("icon"))
        shown.icon = icon->pixmap().toImage();
    std::vector<QPushButton*> buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons.push_back(b);
    // findChildren gives no promise of screen order, so the buttons are sorted by their left edge.
    // x() counts from the parent widget, which makes the comparison meaningful only among buttons
    // of one parent.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    for (QPushButton* b : buttons) {
        shown.buttons.push_back(b->objectName().toStdString());
        if (b->isDefault())
            shown.defaultButton = b->objectName().toStdString();
    }
    shown.parent = dialog.parentWidget();
    return shown;
}

// The assertion leaves only this function: a missing button is reported by name and nothing is
// clicked.
void click(QDialog& dialog, const char* button)
{
    auto* b = dialog.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// The key goes to the widget that has the focus, as a typed one would, and to the dialog itself
// when none has it.
void PressEscape(QDialog& dialog)
{
    QWidget* focus = dialog.focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &dialog, Qt::Key_Escape);
}

// Loads the library anew for each test and unloads it afterwards. Tests go through show(), which
// leaves what the dialog looked like in shown_, or call taskDialog_ directly when no dialog is
// expected.
class StandInTaskDialog : public testing::Test {
protected:
    void SetUp() override
    {
        library_ = LoadLibrary("COMCTL32.DLL");
        ASSERT_NE(library_, nullptr);
        taskDialog_ = reinterpret_cast<TTaskDialog>(GetProcAddress(library_, "TaskDialog"));
        ASSERT_NE(taskDialog_, nullptr);
    }
    void TearDown() override
    {
        // The test's one load is given back here; the library still being loaded afterwards would
        // mean that something else holds a reference.
        EXPECT_TRUE(FreeLibrary(library_));
        EXPECT_FALSE(IsLoaded(standIn));
    }

    // Shows a dialog answered by `answer`; returns the HRESULT.
    HRESULT show(const char16_t* title, const char16_t* instruction, const char16_t* content, int buttons,
                 const char16_t* icon, std::function<void(QDialog&)> answer, int* pressed, HWND owner = nullptr)
    {
        // Set up before the call, because TaskDialog returns only once the dialog has been
        // answered. The dialog is inspected first, as the answer usually closes it.
        TModalAnswer answerer([&](QDialog& dialog) {
            shown_ = inspect(dialog);
            answer(dialog);
        });
        return taskDialog_(owner, nullptr, title, instruction, content, buttons, icon, pressed);
    }

    HMODULE library_ = nullptr;
    TTaskDialog taskDialog_ = nullptr;
    // Overwritten by each dialog shown, so a test that shows several must check it before the
    // next.
    TShown shown_;
};

TEST_F(StandInTaskDialog, ShowsTitleInstructionAndContent)
{
    // No button has this id, so IDOK afterwards proves that the call wrote the result.
    int pressed = -1;
    HRESULT hr = show(
        u"Ordinex", u"Übersetzung fertig", u"First line\r\nsecond line\r\n\r\nThird", TDCBF_OK_BUTTON,
        MAKEINTRESOURCEW(TD_INFORMATION_ICON), [](QDialog& d) { click(d, "IDOK"); }, &pressed);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(pressed, IDOK);
    EXPECT_EQ(shown_.title, "Ordinex");
    EXPECT_EQ(shown_.instruction, "Übersetzung fertig");
    EXPECT_EQ(shown_.content, "First line\nsecond line\n\nThird");
    EXPECT_EQ(shown_.parent, nullptr);
    // Top-level widgets include hidden ones, so a dialog merely hidden and not destroyed would be
    // found too.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "TaskDialog") << "the window is gone when the call returns";
}

TEST_F(StandInTaskDialog, MainInstructionInALargerFontOnlyWhenNotEmpty)
{
    // No button flags are given in these calls, yet IDOK can be clicked: 0 means a single OK
    // button.
    int pressed = 0;
    show(
        u"T", u"Instruction", u"Content", 0, nullptr, [](QDialog& d) { click(d, "IDOK"); }, &pressed);
    EXPECT_TRUE(shown_.hasInstruction);
    EXPECT_EQ(shown_.instruction, "Instruction");
    EXPECT_GT(shown_.instructionSize, shown_.contentSize);

    show(
        u"T", u"", u"Content", 0, nullptr, [](QDialog& d) { click(d, "IDOK"); }, &pressed);
    EXPECT_FALSE(shown_.hasInstruction);
    show(
        u"T", nullptr, nullptr, 0, nullptr, [](QDialog& d) { click(d, "IDOK"); }, &pressed);
    EXPECT_FALSE(shown_.hasInstruction);
    EXPECT_EQ(shown_.content, "");
}

TEST_F(StandInTaskDialog, IconsFromTheStyle)
{
    const std::pair<int, QStyle::StandardPixmap> icons[] = {
        {TD_WARNING_ICON, QStyle::SP_MessageBoxWarning},
        {TD_ERROR_ICON, QStyle::SP_MessageBoxCritical},
        {TD_INFORMATION_ICON, QStyle::SP_MessageBoxInformation},
        {IDI_QUESTION, QStyle::SP_MessageBoxQuestion},
    };
    int size = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    int pressed = 0;
    for (const auto& [resource, pixmap] : icons) {
        show(
            u"T", u"", u"C", 0, MAKEINTRESOURCEW(resource), [](QDialog& d) { click(d, "IDOK"); }, &pressed);
        // The expected image is drawn from the running style at its own message box size, so the
        // test holds under whichever style is in use.
        QImage expected = QApplication::style()->standardIcon(pixmap).pixmap(size, size).toImage();
        ASSERT_FALSE(shown_.icon.isNull()) << resource;
        // QImage equality also compares the pixel format, so the shown icon is first brought to
        // the expected one's format.
        EXPECT_EQ(shown_.icon.convertToFormat(expected.format()), expected) << resource;
    }
    show(
        u"T", u"", u"C", 0, nullptr, [](QDialog& d) { click(d, "IDOK"); }, &pressed);
    EXPECT_TRUE(shown_.icon.isNull()) << "icon 0 shows none";
}

TEST_F(StandInTaskDialog, ButtonsInWindowsOrderAndThePressedOneReturned)
{
    struct TCase {
        int flags;
        std::vector<std::string> buttons;
    };
    // The order follows from the dialog, not from how the flags are written: Close | Retry gives
    // IDRETRY, then IDCLOSE. 0x3F sets all six flags and so shows the full order. The leftmost
    // button is the default each time.
    const TCase cases[] = {
        {0, {"IDOK"}},
        {TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, {"IDOK", "IDCANCEL"}},
        {TDCBF_CLOSE_BUTTON | TDCBF_RETRY_BUTTON, {"IDRETRY", "IDCLOSE"}},
        {TDCBF_CANCEL_BUTTON | TDCBF_NO_BUTTON | TDCBF_YES_BUTTON, {"IDYES", "IDNO", "IDCANCEL"}},
        {0x3F, {"IDOK", "IDYES", "IDNO", "IDRETRY", "IDCANCEL", "IDCLOSE"}},
    };
    for (const TCase& c : cases) {
        int pressed = 0;
        // Ended with done() rather than a click, since some of the cases have no OK button; only
        // the layout matters here.
        show(
            u"T", u"", u"C", c.flags, nullptr, [](QDialog& d) { d.done(IDOK); }, &pressed);
        EXPECT_EQ(shown_.buttons, c.buttons) << c.flags;
        EXPECT_EQ(shown_.defaultButton, c.buttons.front()) << c.flags;
    }
    const std::pair<const char*, int> ids[] = {{"IDOK", IDOK},       {"IDYES", IDYES},       {"IDNO", IDNO},
                                               {"IDRETRY", IDRETRY}, {"IDCANCEL", IDCANCEL}, {"IDCLOSE", IDCLOSE}};
    // With all six buttons present, each is clicked in a dialog of its own and must give its own
    // id.
    for (const auto& [name, id] : ids) {
        int pressed = 0;
        EXPECT_EQ(show(
                      u"T", u"", u"C", 0x3F, nullptr, [&](QDialog& d) { click(d, name); }, &pressed),
                  S_OK);
        EXPECT_EQ(pressed, id) << name;
    }
}

TEST_F(StandInTaskDialog, EscapeAnswersCancelElseClose)
{
    // The last case has both buttons, and Cancel wins over Close.
    const std::pair<int, int> cases[] = {
        {TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON, IDCANCEL},
        {TDCBF_RETRY_BUTTON | TDCBF_CLOSE_BUTTON, IDCLOSE},
        {TDCBF_CANCEL_BUTTON | TDCBF_CLOSE_BUTTON, IDCANCEL},
    };
    for (const auto& [flags, expected] : cases) {
        int pressed = 0;
        EXPECT_EQ(show(u"T", u"", u"C", flags, nullptr, PressEscape, &pressed), S_OK);
        EXPECT_EQ(pressed, expected) << flags;
    }

    // Without either button Esc and the title bar's close do nothing.
    bool stillOpen = false;
    int pressed = 0;
    show(
        u"T", u"", u"C", TDCBF_YES_BUTTON | TDCBF_NO_BUTTON, nullptr,
        [&](QDialog& d) {
            // Both attempts come before the visibility is read, and the click on No comes last: it
            // is what ends the dialog and lets show() return.
            PressEscape(d);
            d.close();
            stillOpen = d.isVisible();
            click(d, "IDNO");
        },
        &pressed);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(pressed, IDNO);
}

TEST_F(StandInTaskDialog, OwnedByTheWindowItIsGiven)
{
    QWidget owner;
    owner.show();
    int pressed = 0;
    // winId() makes the native window if there is none yet, and its id serves as the handle. The
    // dialog's parent must then be this very widget, so the handle is traced back to it.
    HWND hwnd = reinterpret_cast<HWND>(owner.winId());
    EXPECT_EQ(show(
                  u"T", u"", u"C", 0, nullptr, [](QDialog& d) { click(d, "IDOK"); }, &pressed, hwnd),
              S_OK);
    EXPECT_EQ(shown_.parent, &owner);
}

TEST_F(StandInTaskDialog, RejectsBadArgumentsWithoutShowing)
{
    bool shown = false;
    // A guard: should a dialog appear after all, it is noted and closed at once, so the test fails
    // instead of waiting for an answer.
    TModalAnswer answerer([&](QDialog& d) {
        shown = true;
        d.done(0);
    });
    // Starts at -1 to show that a refused call still sets the result to 0.
    int pressed = -1;
    // 0x40 is the first bit above the six button flags, which together make 0x3F.
    EXPECT_EQ(taskDialog_(nullptr, nullptr, u"T", u"", u"C", 0x40, nullptr, &pressed), E_INVALIDARG);
    EXPECT_EQ(pressed, 0);
    // An icon given as a real string, not as a number through MAKEINTRESOURCEW, is refused.
    EXPECT_EQ(taskDialog_(nullptr, nullptr, u"T", u"", u"C", 0, u"NAMEDICON", &pressed), E_INVALIDARG);
    // The owner here is a made-up number, not the id of a window the test created.
    EXPECT_EQ(taskDialog_(reinterpret_cast<HWND>(0x7fff0001), nullptr, u"T", u"", u"C", 0, nullptr, &pressed),
              E_INVALIDARG);
    // Runs the event loop for a moment, so that a dialog opened late would still reach the
    // answerer before the check.
    QTest::qWait(30);
    EXPECT_FALSE(shown);
}

TEST_F(StandInTaskDialog, ThePressedButtonMayBeNotAskedFor)
{
    // The last argument is the null result pointer: the click must still end the dialog with S_OK.
    EXPECT_EQ(show(
                  u"T", u"", u"C", 0, nullptr, [](QDialog& d) { click(d, "IDOK"); }, nullptr),
              S_OK);
}

} // namespace
