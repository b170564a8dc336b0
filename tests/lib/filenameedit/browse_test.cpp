// Browsing: which dialog opens with what, what confirming and cancelling do to the name,
// and the working folder, which every browse leaves as it found it.
#include <filesystem>

#include <gtest/gtest.h>

#include "lib/QMXFilenameEdit_U.h"
#include "platform/ui/stdctrls.h"
#include "tests/lib/filenameedit/fetest.h"
#include "tests/lib/filenameedit/fieldsform.h"

namespace fs = std::filesystem;

namespace {

TEST_F(BrowseTest, TheDialogOpensWithTheFieldsSettingsAndTheNamesOwnFolder)
{
    const std::string folder = scratch_.MakeFolder("po");
    // The name is trimmed and split before it reaches the dialog: "  <folder>/in.po \t" opens with
    // "in.po" in "<folder>/", slash kept. A name that is itself an existing folder is passed whole
    // as the folder, with no slash added. "/elsewhere" is set in several cases and expected in
    // none, which shows that InitialDir is not handed on.
    struct Case {
        TQMXFilenamEditType kind;
        std::string filename, initialDir;
        std::string fileName, dialogDir; // what the dialog opens with
    } cases[] = {
        // No folder in the name: the dialog's own default folder, not InitialDir.
        {fetOpen, "default.po", "/elsewhere", "default.po", ""},
        {fetSave, "output.po", "", "output.po", ""},
        {fetOpen, "  " + folder + "/in.po \t", "/elsewhere", "in.po", folder + "/"},
        {fetSave, " " + folder + "/new.po ", "", "new.po", folder + "/"},
        // An existing folder: no name proposed, opened in that folder.
        {fetOpen, folder, "/elsewhere", "", folder},
        {fetSave, folder, "", "", folder},
        {fetOpen, "", "/elsewhere", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.filename + "' kind " + std::to_string(c.kind));
        fe_->SetFilenameEditType(c.kind);
        fe_->SetFilename(c.filename);
        fe_->SetInitialDir(c.initialDir);
        fe_->SetFilter("Catalogues (*.po)|*.po|All files|*");
        // Two different values, one of them 0, show that the index is passed on as it is.
        fe_->SetFilterIndex(c.kind == fetOpen ? 0 : 2);
        fe_->SetDefaultExt(".po");
        TOpenDialog* expected = c.kind == fetSave ? fe_->SaveDialog1 : fe_->OpenDialog1;
        TOpenDialog* shown = nullptr;
        // Answering false cancels the dialog, so the test sees how it was opened without changing
        // the name. The address tells which of the two dialog objects was used.
        TDialogAnswers answers([&](TOpenDialog& d) {
            shown = &d;
            return false;
        });
        fe_->pbBrowse->Click();
        ASSERT_EQ(answers.Calls.size(), 1u);
        const TDialogCall& call = answers.Calls[0];
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(call.Save, c.kind == fetSave);
        EXPECT_EQ(call.FileName, c.fileName);
        EXPECT_EQ(call.InitialDir, c.dialogDir);
        EXPECT_EQ(call.Filter, "Catalogues (*.po)|*.po|All files|*");
        EXPECT_EQ(call.FilterIndex, c.kind == fetOpen ? 0 : 2);
        EXPECT_EQ(call.DefaultExt, ".po");
        // Only opening insists on an existing file; saving has to accept a new name. The overwrite
        // question is left out for both kinds.
        const bool mustExist = call.Options.Contains(ofPathMustExist) && call.Options.Contains(ofFileMustExist);
        EXPECT_EQ(mustExist, c.kind == fetOpen);
        EXPECT_FALSE(call.Options.Contains(ofOverwritePrompt));
    }
}

TEST_F(BrowseTest, BrowsingTwiceKeepsTheOpenDialogsMustExistOptionsAndTheOthers)
{
    // Taken before the first browse, so the comparison shows that browsing adds the two options,
    // keeps the others, and neither drops nor toggles anything the second time.
    const TOpenOptions before = fe_->OpenDialog1->GetOptions();
    TDialogAnswers answers([](TOpenDialog&) { return false; });
    fe_->pbBrowse->Click();
    fe_->pbBrowse->Click();
    ASSERT_EQ(answers.Calls.size(), 2u);
    EXPECT_EQ(answers.Calls[1].Options, (before + TOpenOptions{ofPathMustExist, ofFileMustExist}));
    EXPECT_EQ(fe_->OpenDialog1->GetOptions(), answers.Calls[1].Options);
}

// The dialog's answer, and what the field and the working folder show afterwards.
TEST_F(BrowseTest, ConfirmingTakesTheChosenNameCancellingChangesNothing)
{
    // The folder has to exist, since fs::current_path throws when it cannot change to it.
    const std::string moved = scratch_.MakeFolder("moved");
    struct Case {
        const char* what;
        bool confirm;
        std::string chosen;
        std::string filename; // afterwards
        int changes;
    } cases[] = {
        {"confirmed", true, "/data/chosen.po", "/data/chosen.po", 1},
        {"cancelled", false, "/data/chosen.po", "start.po", 0},
        {"confirmed unchanged", true, "start.po", "start.po", 0},
    };
    for (TQMXFilenamEditType kind : {fetOpen, fetSave}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " kind " + std::to_string(kind));
            fe_->SetFilenameEditType(kind);
            fe_->SetFilename("start.po");
            // Reset after SetFilename, so that just the changes made by the browse are counted.
            // Confirming the name already there must count none.
            changes_ = 0;
            // As a real dialog may, the answer moves the working folder and leaves its
            // choice in the dialog even when it is cancelled.
            TDialogAnswers answers([&](TOpenDialog& d) {
                fs::current_path(moved);
                d.SetFileName(c.chosen);
                return c.confirm;
            });
            fe_->pbBrowse->Click();
            EXPECT_EQ(answers.Calls.size(), 1u);
            EXPECT_EQ(fe_->GetFilename(), c.filename);
            EXPECT_EQ(changes_, c.changes);
            EXPECT_EQ(CurrentFolder(), restorer_.Folder());
        }
    }
}

TEST_F(BrowseTest, AnErrorOfTheDialogLeavesTheNameAndPutsTheWorkingFolderBack)
{
    const std::string moved = scratch_.MakeFolder("moved");
    fe_->SetFilename("start.po");
    changes_ = 0;
    // The return type is spelled out because a body that only throws would be deduced as void,
    // while the handler has to return bool.
    TDialogAnswers answers([&](TOpenDialog& d) -> bool {
        fs::current_path(moved);
        // A choice is left in the dialog before it fails, to show that the field takes a name over
        // after a confirmed return and not before.
        d.SetFileName("/data/half.po");
        throw Exception("The dialog failed");
    });
    try {
        fe_->pbBrowse->Click();
        // Reached only if Click returns normally; the error has to pass through to the caller
        // after the working folder is put back.
        ADD_FAILURE() << "the error was swallowed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message, "The dialog failed");
    }
    EXPECT_EQ(CurrentFolder(), restorer_.Folder());
    EXPECT_EQ(fe_->GetFilename(), "start.po");
    EXPECT_EQ(changes_, 0);
}

// The tests above call Click directly and receive the exception themselves. Here the click goes
// through the shown form, where the error has to end in a message box instead.
TEST(BrowseClick, AnErrorOfAClickedBrowseReachesTheErrorBox)
{
    // This test has no fixture, so it brings its own restorer; declared first, it is destroyed
    // last, after the form and the handlers.
    TWorkingFolderRestorer restorer;
    TFieldsFormTemplate fieldsTemplate;
    TOwned<TFieldsForm> form(Create<TFieldsForm>(nullptr));
    ShowActive(form.get());
    TMessageBoxRecorder boxes;
    TDialogAnswers answers([](TOpenDialog&) -> bool {
        fs::current_path("/");
        throw Exception("The dialog failed");
    });
    ClickOn(form->feInput->pbBrowse);
    EXPECT_EQ(answers.Calls.size(), 1u);
    ASSERT_EQ(boxes.Requests.size(), 1u);
    // The box adds a full stop to the exception's text.
    EXPECT_EQ(boxes.Requests[0].text, "The dialog failed.");
    EXPECT_EQ(boxes.Requests[0].type, mtError);
    EXPECT_EQ(CurrentFolder(), restorer.Folder());
    // Nothing here sets the name, so this is the one the form started with.
    EXPECT_EQ(form->feInput->GetFilename(), "default.po");
}

} // namespace
