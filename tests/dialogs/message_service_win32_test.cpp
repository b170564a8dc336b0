// The message service on the system's own dialogs under Wine: the task dialog of the real
// common controls, and the classic dialog when the library lookup finds none (Wine's
// common controls have TaskDialog with or without the manifest, so the lookup is pointed
// at an empty folder). Each shown window is read and closed from a timer, as a user would
// close it.
#include "lib/QMXDialogs.h"
#include "tests/controls/controltest.h"
#include "tests/convert/test_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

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
    TModalCloser closer;
    EXPECT_EQ(QMXShowOKMessage("Translation file processed OK.", mtInformation), mrOk);
    ASSERT_EQ(closer.Shown.size(), 1u);
    EXPECT_TRUE(closer.Shown[0].TaskDialog);
    EXPECT_EQ(closer.Shown[0].Title, "Information");
    EXPECT_NE(closer.Shown[0].Content.find("Translation file processed OK."), std::string::npos)
        << closer.Shown[0].Content;
    EXPECT_EQ(QMXTaskDialogLibrary, nullptr) << "the library is held after the message";
}

TEST(SystemMessages, WithoutTaskDialogTheClassicBoxShowsTheSameMessage)
{
    TNoCommonControls none;
    TModalCloser closer;
    EXPECT_EQ(QMXShowOKMessage("Translation file processed OK.", mtInformation), mrOk);
    ASSERT_EQ(closer.Shown.size(), 1u);
    EXPECT_EQ(closer.Shown[0].Title, "Information");
    EXPECT_NE(closer.Shown[0].Content.find("Translation file processed OK."), std::string::npos)
        << closer.Shown[0].Content;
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
