// Browsing with Qt's own save dialog, as the Qt widgetset shows it: a new name is taken,
// and an existing one is not questioned.
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "lib/QMXFilenameEdit_U.h"
#include "tests/lib/filenameedit/fetest.h"
#include "tests/support/modal_answer.h"

namespace fs = std::filesystem;

namespace {

TEST_F(BrowseTest, TheRealSaveDialogTakesANewNameAndAsksNothingAboutAnExistingOne)
{
    std::ofstream(scratch_.Sub("existing.po")) << "msgid \"\"\n";
    fe_->SetFilenameEditType(fetSave);
    for (const char* name : {"new.po", "existing.po"}) {
        SCOPED_TRACE(name);
        fe_->SetFilename(scratch_.Sub(name));
        changes_ = 0;
        QString directory, proposed;
        bool asked = false;
        TModalAnswer answer([&](QDialog& d) {
            auto* dialog = qobject_cast<QFileDialog*>(&d);
            ASSERT_NE(dialog, nullptr);
            directory = dialog->directory().absolutePath();
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                proposed = edit->text();
            TModalAnswer question([&](QDialog& box) {
                asked = qobject_cast<QMessageBox*>(&box) != nullptr;
                box.reject();
            });
            d.accept(); // as its Save button does, with the proposed name
        });
        fe_->pbBrowse->Click();
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(directory.toStdString(), scratch_.Path());
        EXPECT_EQ(proposed.toStdString(), name);
        EXPECT_FALSE(asked);
        EXPECT_EQ(fe_->GetFilename(), scratch_.Sub(name));
        EXPECT_EQ(changes_, 0); // the same name as before
        EXPECT_EQ(CurrentFolder(), restorer_.Folder());
    }
    EXPECT_FALSE(fs::exists(scratch_.Sub("new.po"))); // choosing creates nothing
}

} // namespace
