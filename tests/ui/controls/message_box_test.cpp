// Message boxes as shown by the widgetset: the layer picks the button Enter presses and
// what Esc answers, and the widgetset shows the box with them (MessageBoxW with
// MB_DEFBUTTONn where the system has the set, a dialog of its own otherwise); a long
// text is fitted, so the box is never larger than the screen.
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/dialogs.h"
#include "platform/ui/ws/wsforms.h"
#include "tests/support/controltest.h"

namespace {

// Shows the box and presses key in it once it is up; a box still open a while later is
// closed, so that a key the box ignores fails the test instead of hanging it.
struct TAnswered {
    TModalResult Result = mrNone;
    bool Pressed = false;
    TWSRect Bounds;
};

template <class Show> TAnswered ShowAndPress(int key, Show show)
{
    TAnswered answered;
    int ticks = 0;
    TTicker ticker([&] {
        if (!ActiveModalWindow())
            return;
        if (!answered.Pressed) {
            answered.Pressed = true;
            answered.Bounds = ActiveModalWindowBounds();
            PressKeyInActiveModalWindow(key);
        } else if (++ticks == 400) {
            ADD_FAILURE() << "the box is still open after the key";
            CloseActiveModalWindow();
        }
    });
    answered.Result = show();
    return answered;
}

TEST(MessageBoxKeys, EnterPressesTheLayersDefaultButtonAndEscGivesItsEscapeResult)
{
    struct Case {
        const char* what;
        TMsgDlgButtons buttons;
        TMsgDlgBtn byDefault; // asked for; one the set lacks leaves the layer's choice
        TModalResult enter, escape;
    };
    const Case cases[] = {
        {"OK", {mbOK}, mbOK, mrOk, mrOk},
        {"OK, Cancel", {mbOK, mbCancel}, mbHelp, mrOk, mrCancel},
        {"Yes, No, Cancel: No asked for", {mbYes, mbNo, mbCancel}, mbNo, mrNo, mrCancel},
        {"Yes, No, Cancel: Cancel asked for", {mbYes, mbNo, mbCancel}, mbCancel, mrCancel, mrCancel},
        {"Retry, Cancel: Cancel asked for", {mbRetry, mbCancel}, mbCancel, mrCancel, mrCancel},
        {"Abort, Retry, Ignore", {mbAbort, mbRetry, mbIgnore}, mbHelp, mrRetry, mrCancel},
        {"Yes, No", {mbYes, mbNo}, mbHelp, mrYes, mrNo},
        {"Yes, No, Yes to All", {mbYes, mbNo, mbYesToAll}, mbYesToAll, mrYesToAll, mrNo},
    };
    for (const Case& c : cases) {
        for (int key : {vkReturn, vkEscape}) {
            SCOPED_TRACE(std::string(c.what) + (key == vkReturn ? ", Enter" : ", Esc"));
            TAnswered answered = ShowAndPress(
                key, [&] { return MessageDlg("Replace the file?", mtConfirmation, c.buttons, 0, c.byDefault); });
            EXPECT_TRUE(answered.Pressed);
            EXPECT_EQ(answered.Result, key == vkReturn ? c.enter : c.escape);
        }
    }
}

TEST(MessageBoxKeys, AnErrorBoxForAVeryLongNameFitsTheScreen)
{
    const std::string name = "C:\\catalogues\\" + std::string(6000, 'n') + "\\de.po";
    TAnswered answered = ShowAndPress(vkReturn, [&] {
        return MessageDlg("Cannot open file \"" + name + "\". The system cannot find the path specified.", mtError,
                          {mbOK}, 0);
    });
    EXPECT_EQ(answered.Result, mrOk);
    const TWSRect area = WSForms().Application().WorkArea();
    EXPECT_GT(answered.Bounds.width, 0);
    EXPECT_LE(answered.Bounds.width, area.width);
    EXPECT_LE(answered.Bounds.height, area.height);
    EXPECT_GE(answered.Bounds.left, area.left);
    EXPECT_GE(answered.Bounds.top, area.top);
}

} // namespace
