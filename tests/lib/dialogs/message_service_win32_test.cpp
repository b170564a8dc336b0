// The message service on the system's own dialogs under Wine: the task dialog of the real
// common controls, and the classic dialog when the library lookup finds none (Wine's
// common controls have TaskDialog with or without the manifest, so the lookup is pointed
// at an empty folder). Each shown window is read and closed from a timer, as a user would
// close it.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "lib/QMXDialogs.h"
#include "platform/ui/application.h"
#include "tests/support/controltest.h"
#include "tests/support/test_files.h"

namespace {

// A shown window, and whether the service held the common controls while it was up.
struct TShownWhile {
    TModalWindow Window;
    bool LibraryHeld;
};

// Closes every modal window from a timer while it lives, noting the library as it goes.
class TMessageCloser {
public:
    TMessageCloser()
        : ticker_([this] {
              if (std::optional<TModalWindow> shown = ActiveModalWindow()) {
                  Shown.push_back({*shown, QMXTaskDialogLibrary != nullptr});
                  CloseActiveModalWindow();
              }
          })
    {}
    std::vector<TShownWhile> Shown;

private:
    TTicker ticker_;
};

// Points the library lookup at an empty folder while it lives: no common controls.
class TNoCommonControls {
public:
    TNoCommonControls() { SetLibraryFolderForTesting(empty_.Path()); }
    ~TNoCommonControls() { SetLibraryFolderForTesting(""); }

private:
    TTempDir empty_;
};

TEST(SystemMessages, TheSuccessMessageIsATaskDialogTitledInformationAndTheLibraryGoes)
{
    TMessageCloser closer;
    EXPECT_EQ(QMXShowOKMessage("Translation file processed OK.", mtInformation), mrOk);
    ASSERT_EQ(closer.Shown.size(), 1u);
    EXPECT_TRUE(closer.Shown[0].LibraryHeld) << "shown while TaskDialog was called";
    EXPECT_EQ(closer.Shown[0].Window.Title, "Information");
    EXPECT_NE(closer.Shown[0].Window.Content.find("Translation file processed OK."), std::string::npos)
        << closer.Shown[0].Window.Content;
    EXPECT_EQ(QMXTaskDialogLibrary, nullptr) << "the library is held after the message";
}

TEST(SystemMessages, WithoutTaskDialogTheClassicBoxShowsTheSameMessage)
{
    TNoCommonControls none;
    TMessageCloser closer;
    EXPECT_EQ(QMXShowOKMessage("Translation file processed OK.", mtInformation), mrOk);
    ASSERT_EQ(closer.Shown.size(), 1u);
    EXPECT_FALSE(closer.Shown[0].LibraryHeld);
    EXPECT_EQ(closer.Shown[0].Window.Title, "Information");
    EXPECT_NE(closer.Shown[0].Window.Content.find("Translation file processed OK."), std::string::npos)
        << closer.Shown[0].Window.Content;
    EXPECT_EQ(QMXTaskDialogLibrary, nullptr);
}

// Sets MessageBoxW has not: the widgetset's own dialog, closed as Esc would close it.
TEST(SystemMessages, AButtonSetTheSystemBoxLacksGetsADialogOfItsOwn)
{
    TNoCommonControls none;
    struct Case {
        TMsgDlgButtons buttons;
        TModalResult closed; // what closing the dialog answers
    };
    const Case cases[] = {
        {{mbYes, mbNo, mbYesToAll, mbNoToAll}, mrNo},
        {{mbOK, mbAll, mbHelp}, mrOk},
        {{mbAbort, mbIgnore}, mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed);
        TModalCloser closer;
        EXPECT_EQ(QMXShowMessageDialog("Replace the file?", mtConfirmation, c.buttons, 0), c.closed);
        ASSERT_EQ(closer.Shown.size(), 1u);
        EXPECT_EQ(closer.Shown[0].Title, "Confirm");
        EXPECT_NE(closer.Shown[0].Content.find("Replace the file?"), std::string::npos) << closer.Shown[0].Content;
    }
}

TEST(SystemMessages, TheErrorBoxIsTitledWithTheApplicationTitle)
{
    TModalCloser closer;
    Application->ShowException(Exception("Cannot open file \"Z:\\missing.po\". File not found"));
    ASSERT_EQ(closer.Shown.size(), 1u);
    EXPECT_EQ(closer.Shown[0].Title, "Ordinex");
    EXPECT_NE(closer.Shown[0].Content.find("Cannot open file \"Z:\\missing.po\". File not found."), std::string::npos)
        << closer.Shown[0].Content;
}

} // namespace
