// The success message through the real common-controls stand-in, a hundred
// times in a row: the library is loaded and released around each one, and
// nothing of it may outlive its release.
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "lib/QMXDialogs.h"
#include "tests/support/library_state.h"
#include "tests/support/modal_answer.h"

TEST(RealTaskDialog, AHundredMessagesInARow)
{
    const std::string standIn = STAND_IN_DIR "/comctl32.so";
    int answered = 0;
    for (int i = 0; i < 100; ++i) {
        TModalAnswer answer([&](QDialog& dialog) {
            auto* content = dialog.findChild<QLabel*>("content");
            auto* ok = dialog.findChild<QPushButton*>("IDOK");
            if (dialog.windowTitle() == "Information" && content != nullptr &&
                content->text() == "Translation file processed OK." && ok != nullptr) {
                ++answered;
                ok->click();
            }
        });
        ASSERT_EQ(QMXShowOKMessage("Translation file processed OK.", mtInformation), mrOk) << i;
        ASSERT_EQ(QMXTaskDialogLibrary, nullptr) << i;
        ASSERT_FALSE(IsLoaded(standIn)) << i;
        // Whatever the dialog left queued would now run code of a released library.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            ASSERT_NE(w->objectName(), "TaskDialog") << i;
    }
    EXPECT_EQ(answered, 100);
}
