// Browsing with the system's own dialogs under Wine: the save dialog takes a new name and
// asks nothing about an existing one; the open dialog refuses a name that does not exist.
#include <filesystem>

#include <gtest/gtest.h>

#include "lib/QMXFilenameEdit_U.h"
#include "tests/lib/filenameedit/fetest.h"

namespace fs = std::filesystem;

namespace {

// The same file, whichever separators the two names use.
bool SameName(const std::string& a, const std::string& b)
{
    return fs::path(a).lexically_normal().make_preferred() == fs::path(b).lexically_normal().make_preferred();
}

TEST_F(BrowseTest, TheSystemSaveDialogTakesANewNameAndAsksNothingAboutAnExistingOne)
{
    WriteFile(scratch_.Sub("existing.po"), "msgid \"\"\n");
    fe_->SetFilenameEditType(fetSave);
    for (const char* name : {"new.po", "existing.po"}) {
        SCOPED_TRACE(name);
        fe_->SetFilename(scratch_.Sub(name));
        changes_ = 0;
        TModalCloser closer; // closes the dialog with its Save button, the proposed name in it
        fe_->pbBrowse->Click();
        ASSERT_EQ(closer.Shown.size(), 1u) << "the dialog and nothing else";
        EXPECT_TRUE(SameName(fe_->GetFilename(), scratch_.Sub(name))) << fe_->GetFilename();
        EXPECT_EQ(CurrentFolder(), restorer_.Folder());
    }
    EXPECT_FALSE(fs::exists(scratch_.Sub("new.po"))); // choosing creates nothing
}

// The field's DefaultExt has its dot (".po"); the system's dialog puts a dot of its own
// before the extension it is given.
TEST_F(BrowseTest, TheSystemSaveDialogAddsTheDefaultExtensionWithOneDot)
{
    fe_->SetFilenameEditType(fetSave);
    fe_->SetDefaultExt(".po");
    fe_->SetFilename(scratch_.Sub("fresh"));
    TModalCloser closer; // Save, with the proposed name
    fe_->pbBrowse->Click();
    ASSERT_EQ(closer.Shown.size(), 1u);
    EXPECT_TRUE(SameName(fe_->GetFilename(), scratch_.Sub("fresh.po"))) << fe_->GetFilename();
}

TEST_F(BrowseTest, TheSystemOpenDialogRefusesANameThatDoesNotExist)
{
    fe_->SetFilename(scratch_.Sub("missing.po"));
    changes_ = 0;
    // OK with the missing name: the dialog says so in a box of its own, which is closed;
    // the dialog, still open, is then cancelled.
    std::vector<TModalWindow> shown;
    TTicker user([&] {
        std::optional<TModalWindow> window = ActiveModalWindow();
        if (!window)
            return;
        shown.push_back(*window);
        if (shown.size() <= 2)
            CloseActiveModalWindow();
        else
            CancelActiveModalWindow();
    });
    fe_->pbBrowse->Click();
    ASSERT_EQ(shown.size(), 3u) << "the dialog, its word about the missing file, the dialog again";
    EXPECT_EQ(shown[0].Title, shown[2].Title);
    EXPECT_FALSE(shown[1].Content.empty()); // Wine's says "File does not exist"
    EXPECT_EQ(fe_->GetFilename(), scratch_.Sub("missing.po"));
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(CurrentFolder(), restorer_.Folder());
}

} // namespace
