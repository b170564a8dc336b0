// The classic message dialog: captions by type, what reaches the hook, and real
// QMessageBoxes answered from inside their own event loop.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <optional>

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "tests/support/modal_answer.h"

namespace {

// Installs a hook for one test that records the request and answers with `answer`.
class HookedBoxes {
public:
    // The hook captures this, so the object must stay where it is and outlive each MessageDlg call
    // made under it. The answer is captured by value.
    explicit HookedBoxes(TModalResult answer)
    {
        SetMessageBoxHook([this, answer](const TMessageBoxRequest& r) {
            seen.push_back(r);
            return answer;
        });
    }
    // Clears the hook and does not put an earlier one back, so two of these must not be alive at
    // once: the first to go would leave the other without its hook.
    ~HookedBoxes() { SetMessageBoxHook({}); }
    std::vector<TMessageBoxRequest> seen;
};

struct CaptionCase {
    TMsgDlgType type;
    const char* caption;
};

class CaptionTest : public ::testing::TestWithParam<CaptionCase> {};

// The hook answers mrNo, so getting mrNo back from MessageDlg shows that the hook's answer is
// returned unchanged.
TEST_P(CaptionTest, MessageDlgCaptionsByTypeAndPassesTheRequestOn)
{
    HookedBoxes boxes(mrNo);
    EXPECT_EQ(MessageDlg("Replace it?", GetParam().type, {mbYes, mbNo}, 0), mrNo);
    // An assertion that ends the test here, because indexing seen[0] on an empty vector would be
    // undefined.
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, GetParam().caption);
    EXPECT_EQ(boxes.seen[0].text, "Replace it?");
    EXPECT_EQ(boxes.seen[0].type, GetParam().type);
    EXPECT_EQ(boxes.seen[0].buttons, (TMsgDlgButtons{mbYes, mbNo}));
}

INSTANTIATE_TEST_SUITE_P(Types, CaptionTest,
                         ::testing::Values(CaptionCase{mtWarning, "Warning"}, CaptionCase{mtError, "Error"},
                                           CaptionCase{mtInformation, "Information"},
                                           CaptionCase{mtConfirmation, "Confirm"}));

TEST(MessageDlg, CustomTypeIsCaptionedWithTheApplicationTitle)
{
    ASSERT_NE(Application, nullptr);
    const std::string before = Application->GetTitle();
    Application->SetTitle("Ordinex");
    HookedBoxes boxes(mrOk);
    MessageDlg("text", mtCustom, {mbOK}, 0);
    // The title is shared by the whole process, so it is restored before the first check that can
    // leave the test early. Otherwise a failure would leave "Ordinex" behind for later tests.
    Application->SetTitle(before);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].caption, "Ordinex");
}

// What a real box showed, and the button the test pressed.
struct TShownBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons; // captions
    QString defaultButton, escapeButton;
};

// Copies everything out as values, so the result can still be checked after the box has closed.
TShownBox Inspect(QMessageBox& box)
{
    // Aggregate initialisation goes by position, so this list must follow the order of the fields
    // in TShownBox. The three empty entries are filled in below.
    TShownBox shown{box.windowTitle(), box.text(), box.icon(), box.textFormat(), {}, {}, {}};
    for (QAbstractButton* b : box.buttons())
        shown.buttons << b->text();
    // A box may have no default button. The string then stays empty, and the same holds for the
    // escape button.
    if (box.defaultButton())
        shown.defaultButton = box.defaultButton()->text();
    if (box.escapeButton())
        shown.escapeButton = box.escapeButton()->text();
    return shown;
}

// The match is exact and includes the mnemonic mark, so "&No" finds the button and "No" does not.
// The first match wins, and null means there is none.
QAbstractButton* ButtonCaptioned(QMessageBox& box, const QString& caption)
{
    for (QAbstractButton* b : box.buttons())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Shows MessageDlg for real and presses the button captioned `press` (or Esc when empty).
std::pair<TModalResult, TShownBox> ShowAndPress(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                                const QString& press)
{
    // The callback writes to this through a reference, so it is declared before the answer object
    // and destroyed after it.
    TShownBox shown;
    // MessageDlg blocks in the dialog's own event loop, so the answer has to be in place before
    // the call.
    TModalAnswer answer([&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (!box)
            return;
        // The box is read before anything is pressed, because a press can close it.
        shown = Inspect(*box);
        if (press.isEmpty())
            QTest::keyClick(box, Qt::Key_Escape);
        else if (QAbstractButton* b = ButtonCaptioned(*box, press))
            b->click();
    });
    TModalResult result = MessageDlg(text, type, buttons, 0);
    // An EXPECT check, since the ASSERT macros return without a value and cannot be used in a
    // function that returns a pair.
    EXPECT_TRUE(answer.Answered());
    return {result, shown};
}

TEST(MessageDlgShown, HasTitleIconPlainTextAndTheAskedButtons)
{
    // The pressed button is neither the default (&Yes) nor the escape button (Cancel), so mrNo can
    // come only from the click itself. The markup in the text must come back literally.
    auto [result, shown] = ShowAndPress("<b>not bold</b>", mtWarning, {mbYes, mbNo, mbCancel}, "&No");
    EXPECT_EQ(result, mrNo);
    EXPECT_EQ(shown.title, "Warning");
    EXPECT_EQ(shown.text, "<b>not bold</b>");
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(shown.buttons.size(), 3);
    // Checks membership only, so the order in which the box lists its buttons does not matter.
    EXPECT_TRUE(shown.buttons.contains("&Yes") && shown.buttons.contains("&No") && shown.buttons.contains("Cancel"));
    EXPECT_EQ(shown.defaultButton, "&Yes");
    EXPECT_EQ(shown.escapeButton, "Cancel");
}

struct IconCase {
    TMsgDlgType type;
    QMessageBox::Icon icon;
};

TEST(MessageDlgShown, IconFollowsTheType)
{
    // mtWarning is missing here because the test above already checks its icon.
    for (IconCase c : {IconCase{mtError, QMessageBox::Critical}, IconCase{mtInformation, QMessageBox::Information},
                       IconCase{mtConfirmation, QMessageBox::Question}, IconCase{mtCustom, QMessageBox::NoIcon}}) {
        auto [result, shown] = ShowAndPress("x", c.type, {mbOK}, "OK");
        EXPECT_EQ(shown.icon, c.icon) << c.type;
        EXPECT_EQ(result, mrOk);
    }
}

struct ButtonCase {
    TMsgDlgBtn button;
    const char* caption;
    TModalResult result;
};

// Each caption serves twice, to find the button to click and to check what was shown, so it must
// match the button's text to the letter, mnemonic included.
const ButtonCase kButtonCases[] = {
    {mbYes, "&Yes", mrYes},
    {mbNo, "&No", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},
    {mbAbort, "&Abort", mrAbort},
    {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore},
    {mbAll, "&All", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll},
    {mbYesToAll, "Yes to &All", mrYesToAll},
};

TEST(MessageDlgShown, EachButtonReturnsItsModalResult)
{
    for (const ButtonCase& c : kButtonCases) {
        // Help is added to each box as a second button. For the mbRetry row the box has Retry and
        // Help, "&Retry" is clicked and mrRetry is expected.
        auto [result, shown] = ShowAndPress("x", mtConfirmation, {c.button, mbHelp}, c.caption);
        EXPECT_EQ(result, c.result) << c.caption;
        EXPECT_TRUE(shown.buttons.contains(c.caption)) << c.caption;
        EXPECT_TRUE(shown.buttons.contains("&Help")) << c.caption;
    }
}

// An empty caption makes ShowAndPress send Esc. Each call drops the button that won before: with
// Cancel gone No answers, and with OK alone, OK does.
TEST(MessageDlgShown, EscapeChoosesCancelThenNoThenOK)
{
    EXPECT_EQ(ShowAndPress("x", mtConfirmation, {mbYes, mbNo, mbCancel}, "").first, mrCancel);
    EXPECT_EQ(ShowAndPress("x", mtConfirmation, {mbYes, mbNo}, "").first, mrNo);
    EXPECT_EQ(ShowAndPress("x", mtInformation, {mbOK}, "").first, mrOk);
}

TEST(MessageDlgShown, HelpDoesNotCloseTheBox)
{
    int shows = 0;
    // A std::function, so that the lambda can name itself when it sets the next timer. It and the
    // counter are captured by reference and must live until MessageDlg returns.
    std::function<void()> press = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer may fire before the box is up, so it tries again every 5 ms until a modal
        // message box is active.
        if (!box) {
            QTimer::singleShot(5, press);
            return;
        }
        // Counts visits to an open box: the first clicks Help, and the second finds the box still
        // open and clicks OK.
        ++shows;
        if (QAbstractButton* b = ButtonCaptioned(*box, shows == 1 ? "&Help" : "OK"))
            b->click();
        else
            box->reject();
        // Only the first visit sets another timer, so none is left pending from the second, after
        // which press goes out of scope.
        if (shows == 1)
            QTimer::singleShot(5, press);
    };
    QTimer::singleShot(5, press);
    EXPECT_EQ(MessageDlg("x", mtInformation, {mbOK, mbHelp}, 0), mrOk);
    EXPECT_EQ(shows, 2);
}

// The layer, not the widgetset, picks the button Enter presses and what Esc answers.
TEST(MessageBoxRequest, DefaultButtonAndEscapeResultAreTheLayers)
{
    struct Case {
        TMsgDlgButtons buttons;
        TMsgDlgBtn byDefault;
        TModalResult escape;
    };
    // The expected escape result is Cancel if present, then No, then OK, and otherwise mrCancel
    // even without such a button, as for Abort and Ignore. Abort, Retry and Ignore together
    // default to Retry, not to the first button.
    const Case cases[] = {
        {{}, mbOK, mrOk}, // no buttons: OK
        {{mbOK}, mbOK, mrOk},
        {{mbOK, mbCancel}, mbOK, mrCancel},
        {{mbYes, mbNo}, mbYes, mrNo},
        {{mbYes, mbNo, mbCancel}, mbYes, mrCancel},
        {{mbAbort, mbRetry, mbIgnore}, mbRetry, mrCancel},
        {{mbRetry, mbCancel}, mbRetry, mrCancel},
        {{mbAbort, mbIgnore}, mbAbort, mrCancel},
        {{mbIgnore, mbHelp}, mbIgnore, mrCancel},
        {{mbNoToAll, mbYesToAll}, mbNoToAll, mrCancel},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, so seen[0] belongs to this case. It clears the hook at
        // the end of each pass, before the recorder after the loop is installed.
        HookedBoxes boxes(mrOk);
        MessageDlg("Replace it?", mtConfirmation, c.buttons, 0);
        ASSERT_EQ(boxes.seen.size(), 1u);
        // An empty set has already been turned into a button by the time the hook sees the
        // request.
        EXPECT_FALSE(boxes.seen[0].buttons.Empty());
        EXPECT_EQ(boxes.seen[0].defaultButton, c.byDefault) << c.buttons.Bits();
        EXPECT_EQ(boxes.seen[0].escapeResult, c.escape) << c.buttons.Bits();
    }
    // One asked for, when the box has it.
    HookedBoxes boxes(mrOk);
    MessageDlg("Replace it?", mtConfirmation, {mbYes, mbNo, mbCancel}, 0, mbNo);
    // Cancel is asked for as default but is not in the box, so the choice falls back to Yes.
    MessageDlg("Replace it?", mtConfirmation, {mbYes, mbNo}, 0, mbCancel);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].defaultButton, mbNo);
    EXPECT_EQ(boxes.seen[1].defaultButton, mbYes);
}

TEST(FitMessageText, ALongLineKeepsItsStartAndEndAndManyLinesTheFirstAndLast)
{
    const std::string ellipsis = "\u2026";
    const std::string name = "/home/me/" + std::string(6000, 'n') + "/de.po";
    const std::string line = "Cannot open file \"" + name + "\". No such file or directory.";
    const std::string fitted = FitMessageText(line);
    // The size is in bytes, so the bound allows 300 characters of three bytes each, 900 in all,
    // against an input of over 6000.
    EXPECT_LT(fitted.size(), 300u * 3);
    EXPECT_TRUE(fitted.starts_with("Cannot open file \"/home/me/nnn")) << fitted;
    EXPECT_TRUE(fitted.ends_with("nnn/de.po\". No such file or directory.")) << fitted;
    EXPECT_NE(fitted.find(ellipsis), std::string::npos);

    struct Case {
        const char* what;
        std::string text, expected;
    };
    std::string many, manyFitted;
    for (int i = 1; i <= 12; ++i)
        many += "line " + std::to_string(i) + (i < 12 ? "\r\n" : "");
    manyFitted = "line 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\n" + ellipsis +
                 "\r\nline 9\r\nline 10\r\nline 11\r\nline 12";
    std::string wide; // two-byte characters, never cut in two
    for (int i = 0; i < 300; ++i)
        wide += "\u00e4";
    // The limit is 260 characters for each line. At 261 the line keeps 130 at either end and loses
    // the middle one. The UTF-8 case has 300 characters in 600 bytes and keeps 130 characters a
    // side, so characters are counted, not bytes.
    const Case cases[] = {
        {"short", "Translation file processed OK.", "Translation file processed OK."},
        {"260 characters", std::string(260, 'a'), std::string(260, 'a')},
        {"261 characters", std::string(261, 'a'), std::string(130, 'a') + ellipsis + std::string(130, 'a')},
        {"each line by itself", std::string(300, 'a') + "\n" + std::string(300, 'b'),
         std::string(130, 'a') + ellipsis + std::string(130, 'a') + "\n" + std::string(130, 'b') + ellipsis +
             std::string(130, 'b')},
        {"ten lines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"},
        {"twelve lines", many, manyFitted},
        {"UTF-8", wide,
         [&] {
             std::string half;
             for (int i = 0; i < 130; ++i)
                 half += "\u00e4";
             return half + ellipsis + half;
         }()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitMessageText(c.text), c.expected) << c.what;
}

} // namespace
