// The application's default error reporting: one error box titled with the application
// title, the message on one line with the period rule, and the program going on.
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/controltest.h"

namespace {

TEST(ErrorBoxTest, ShowsTheMessageWithAPeriodWhenItsLastByteIsAboveThePeriod)
{
    struct Case {
        std::string message, shown;
    };
    const Case cases[] = {
        {"Cannot open file \"/tmp/in.po\". No such file or directory",
         "Cannot open file \"/tmp/in.po\". No such file or directory."},
        {"Translation file processed OK.", "Translation file processed OK."},
        {"Is it there?", "Is it there?."}, // '?' is above '.'
        {"Stop!", "Stop!"},                // '!' and ')' are below it
        {"(none)", "(none)"},
        {"Fichier \xC3\xA9", "Fichier \xC3\xA9."}, // the last byte read unsigned
        {"", ""},
        // One line whatever a file name holds: its control characters written out.
        {"Cannot open file \"/tmp/new\nline\t\x1b.po\". No such file or directory",
         "Cannot open file \"/tmp/new\\nline\\t\\x1b.po\". No such file or directory."},
        {"/tmp/a.po\r", "/tmp/a.po\\r."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TMessageBoxRecorder boxes;
        Application->ShowException(Exception(c.message));
        ASSERT_EQ(boxes.Requests.size(), 1u);
        EXPECT_EQ(boxes.Requests[0].text, c.shown);
        EXPECT_EQ(boxes.Requests[0].caption, "Ordinex");
        EXPECT_EQ(boxes.Requests[0].type, mtError);
        EXPECT_EQ(boxes.Requests[0].buttons, TMsgDlgButtons{mbOK});
    }
}

// Errors that are not the library's own: their text, or for a failed allocation the
// words the command-line tool uses too.
TEST(ErrorBoxTest, OtherErrorsShowTheirTextAndAFailedAllocationShowsOutOfMemory)
{
    TMessageBoxRecorder boxes;
    Application->ShowException(std::bad_alloc());
    Application->ShowException(std::bad_array_new_length());
    Application->ShowException(std::runtime_error("Disk quota exceeded"));
    ASSERT_EQ(boxes.Requests.size(), 3u);
    EXPECT_EQ(boxes.Requests[0].text, "Out of memory.");
    EXPECT_EQ(boxes.Requests[1].text, "Out of memory.");
    EXPECT_EQ(boxes.Requests[2].text, "Disk quota exceeded.");
}

TEST(ErrorBoxTest, AnErrorLeavingAClickHandlerIsShownOnceAndTheProgramGoesOn)
{
    TOwned<TForm> form(Create<TForm>(nullptr));
    auto* button = Create<TButton>(form.get());
    button->SetParent(form.get());
    int clicks = 0;
    button->OnClick = [&](TObject*) {
        if (++clicks == 1)
            throw std::runtime_error("Stream write error");
    };
    ShowActive(form.get());

    TMessageBoxRecorder boxes;
    ClickOn(button);
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].text, "Stream write error.");
    EXPECT_EQ(boxes.Requests[0].caption, "Ordinex");

    ClickOn(button);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(boxes.Requests.size(), 1u);
    EXPECT_TRUE(form->Showing());
}

} // namespace
