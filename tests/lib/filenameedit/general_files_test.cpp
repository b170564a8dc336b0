// The working folder as the QMX units read and set it, preparing a file dialog from a
// path, and enabling a control together with the labels that name it. (The run-time
// layer's own folder calls: tests/rtl/folders_test.cpp.)
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "lib/QMXGeneral.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "tests/lib/filenameedit/fetest.h"

namespace fs = std::filesystem;

namespace {

// ---- the working folder ----------------------------------------------------------

TEST(WorkingFolder, ReadsAndSetsTheProcessFolderOfAnyLength)
{
    TWorkingFolderRestorer restorer;
    TScratchFolder scratch;
    // Deeper than any fixed buffer of the platform's usual path length.
    std::string deep = scratch.Path();
    // Each round adds a slash and 40 letters, so twelve rounds give 12 * 41 = 492 characters on
    // top of the scratch path, past the 480 checked below.
    for (int i = 0; i < 12; ++i)
        deep += "/" + std::string(40, static_cast<char>('a' + i));
    fs::create_directories(deep);
    ASSERT_GT(deep.size(), 480u);

    QMXSetWorkingFolder(deep);
    // CurrentFolder asks the file system itself, so the setter is checked without relying on
    // QMXGetWorkingFolder.
    EXPECT_EQ(CurrentFolder(), deep);
    EXPECT_EQ(QMXGetWorkingFolder(), deep);
    QMXSetWorkingFolder(restorer.Folder());
    EXPECT_EQ(QMXGetWorkingFolder(), restorer.Folder());
}

TEST(WorkingFolder, AFolderThatCannotBeEnteredLeavesTheCurrentOneQuietly)
{
    TWorkingFolderRestorer restorer;
    TScratchFolder scratch;
    // The temporary stream closes at the end of this statement, so the file exists before it is
    // tried as a folder.
    std::ofstream(scratch.Sub("file.txt")) << "x";
    // A missing folder, a plain file and an empty path fail in different ways; after each the
    // process must still be where the restorer found it.
    for (const std::string& bad : {scratch.Sub("missing"), scratch.Sub("file.txt"), std::string()}) {
        EXPECT_NO_THROW(QMXSetWorkingFolder(bad)) << bad;
        EXPECT_EQ(QMXGetWorkingFolder(), restorer.Folder()) << bad;
    }
}

TEST(WorkingFolder, IsEmptyWhenTheFolderWasRemoved)
{
    TWorkingFolderRestorer restorer;
    TScratchFolder scratch;
    const std::string gone = scratch.MakeFolder("gone");
    // The folder is removed while it is the working folder, which POSIX allows; its path can then
    // no longer be read. The restorer leaves it afterwards by an absolute path.
    fs::current_path(gone);
    fs::remove(gone);
    EXPECT_EQ(QMXGetWorkingFolder(), "");
}

// ---- preparing a file dialog -------------------------------------------------------

TEST(PrepareFileDialog, SplitsThePathAtTheLastSlashUnlessItNamesAFolder)
{
    // White space around the path goes first. If what is left is an existing folder, it becomes
    // the initial folder whole and the name stays empty; otherwise the path is cut after its last
    // slash, which stays with the folder: " \t/data/po/in.po \r\n" gives "in.po" and "/data/po/".
    TScratchFolder scratch;
    const std::string folder = scratch.MakeFolder("in");
    struct Case {
        std::string path, fileName, initialDir;
    } cases[] = {
        {"", "", ""},
        {"default.po", "default.po", ""},
        {" \t/data/po/in.po \r\n", "in.po", "/data/po/"},
        {"/data/po/", "", "/data/po/"}, // no such folder: still split
        {"/in.po", "in.po", "/"},
        {folder, "", folder},
        {"  " + folder + "\t", "", folder},
        // Backslashes and colons are file-name characters here, not separators.
        {"C:\\po\\in.po", "C:\\po\\in.po", ""},
        {"/data/a:b\\c.po", "a:b\\c.po", "/data/"},
        // Bytes above 0x7F belong to the name ("café" in UTF-8 ends in 0xA9).
        {"/data/caf\xC3\xA9", "caf\xC3\xA9", "/data/"},
    };
    for (const Case& c : cases) {
        for (bool save : {false, true}) {
            TOwned<TOpenDialog> dialog(save ? new TSaveDialog(nullptr) : new TOpenDialog(nullptr));
            // Old values are put in first, so an empty expectation means that the call cleared the
            // field and not that it was empty all along.
            dialog->SetFileName("old.po");
            dialog->SetInitialDir("/old");
            QMXPrepareFileDialog(dialog.get(), c.path);
            EXPECT_EQ(dialog->GetFileName(), c.fileName) << "'" << c.path << "' save " << save;
            EXPECT_EQ(dialog->GetInitialDir(), c.initialDir) << "'" << c.path << "' save " << save;
        }
    }
}

TEST(PrepareFileDialog, AddsTheMustExistOptionsToAnOpenDialogOnly)
{
    // None of these is a must-exist option, so the result shows both that the two are added and
    // that the existing ones are kept.
    const TOpenOptions before{ofReadOnly, ofHideReadOnly, ofEnableSizing};
    TOpenDialog open(nullptr);
    open.SetOptions(before);
    open.SetFilter("Catalogues|*.po");
    open.SetDefaultExt("po");
    QMXPrepareFileDialog(&open, "/data/in.po");
    // Options are a set, so preparing the same dialog again changes nothing more.
    QMXPrepareFileDialog(&open, "/data/in.po");
    EXPECT_EQ(open.GetOptions(), (before + TOpenOptions{ofPathMustExist, ofFileMustExist}));
    EXPECT_EQ(open.GetFilter(), "Catalogues|*.po");
    EXPECT_EQ(open.GetDefaultExt(), "po");

    // A save dialog may name a file that does not exist yet, so its options must come through
    // unchanged.
    TSaveDialog save(nullptr);
    save.SetOptions(before);
    QMXPrepareFileDialog(&save, "/data/out.po");
    EXPECT_EQ(save.GetOptions(), before);
}

// ---- enabling controls with their labels --------------------------------------------

// A form with two edits, each named by a label, a panel holding an edit with its label,
// a label naming the panel, and a button.
class ControlEnabling : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_.reset(Create<TForm>(nullptr));
        edOne = Add<TEdit>(form_.get());
        edTwo = Add<TEdit>(form_.get());
        lbOne = Label(form_.get(), edOne);
        lbTwo = Label(form_.get(), edTwo);
        panel = Add<TFrame>(form_.get());
        // Teal is neither of the colours an edit is given, so recolouring the panel like an edit
        // would show.
        panel->SetColor(clTeal);
        edInner = Add<TEdit>(panel);
        lbInner = Label(panel, edInner);
        lbPanel = Label(form_.get(), panel);
        pbGo = Add<TButton>(form_.get());
    }

    // The form owns each control whatever its parent, so edInner lies in the panel but lives as
    // long as the form.
    template <class T> T* Add(TWinControl* parent)
    {
        T* control = Create<T>(form_.get());
        control->SetParent(parent);
        return control;
    }
    TLabel* Label(TWinControl* parent, TWinControl* named)
    {
        TLabel* label = Add<TLabel>(parent);
        // The focus control is the link by which a label counts as naming a control.
        label->SetFocusControl(named);
        return label;
    }

    TOwned<TForm> form_;
    TEdit *edOne = nullptr, *edTwo = nullptr, *edInner = nullptr;
    TLabel *lbOne = nullptr, *lbTwo = nullptr, *lbInner = nullptr, *lbPanel = nullptr;
    TFrame* panel = nullptr;
    TButton* pbGo = nullptr;
};

TEST_F(ControlEnabling, AnEditTakesTheButtonFaceWhenDisabledAndItsLabelFollows)
{
    QMXSetControlEnabled(edOne, false, true);
    EXPECT_FALSE(edOne->GetEnabled());
    EXPECT_EQ(edOne->GetColor(), clBtnFace);
    EXPECT_FALSE(lbOne->GetEnabled());
    // The label of another control, and that control, are left alone.
    EXPECT_TRUE(lbTwo->GetEnabled());
    EXPECT_TRUE(edTwo->GetEnabled());
    EXPECT_EQ(edTwo->GetColor(), clWindow);

    QMXSetControlEnabled(edOne, true, true);
    EXPECT_TRUE(edOne->GetEnabled());
    EXPECT_EQ(edOne->GetColor(), clWindow);
    EXPECT_TRUE(lbOne->GetEnabled());
}

TEST_F(ControlEnabling, WithoutLabelsOnlyTheControlChanges)
{
    QMXSetControlEnabled(edOne, false, false);
    EXPECT_FALSE(edOne->GetEnabled());
    EXPECT_EQ(edOne->GetColor(), clBtnFace);
    EXPECT_TRUE(lbOne->GetEnabled());
}

TEST_F(ControlEnabling, AContainerTakesItsChildrenAndItsLabelAlongButKeepsItsColour)
{
    // lbInner lies inside the panel, while lbPanel lies beside it on the form and is reached
    // through its focus control.
    QMXSetControlEnabled(panel, false, true);
    EXPECT_FALSE(panel->GetEnabled());
    EXPECT_EQ(panel->GetColor(), clTeal);
    EXPECT_FALSE(edInner->GetEnabled());
    EXPECT_EQ(edInner->GetColor(), clBtnFace);
    EXPECT_FALSE(lbInner->GetEnabled());
    EXPECT_FALSE(lbPanel->GetEnabled());
    EXPECT_TRUE(edOne->GetEnabled());
    EXPECT_TRUE(lbOne->GetEnabled());
}

TEST_F(ControlEnabling, AFormStaysEnabledWhileEverythingInItIsDisabled)
{
    QMXSetControlEnabled(form_.get(), false, true);
    EXPECT_TRUE(form_->GetEnabled());
    // The list type is spelled out because the pointers have different classes and the compiler
    // could not deduce a common one.
    for (TControl* control :
         std::initializer_list<TControl*>{edOne, edTwo, lbOne, lbTwo, panel, edInner, lbInner, lbPanel, pbGo})
        EXPECT_FALSE(control->GetEnabled()) << control->ClassName();
    for (TEdit* edit : {edOne, edTwo, edInner})
        EXPECT_EQ(edit->GetColor(), clBtnFace);

    // Enabling through the form must reach the nested controls too, though the form itself was
    // never disabled.
    QMXSetControlEnabled(form_.get(), true, true);
    for (TControl* control : std::initializer_list<TControl*>{edOne, lbOne, panel, edInner, lbInner, lbPanel, pbGo})
        EXPECT_TRUE(control->GetEnabled()) << control->ClassName();
    for (TEdit* edit : {edOne, edTwo, edInner})
        EXPECT_EQ(edit->GetColor(), clWindow);
    // Only edits take the window colour; the others keep their own.
    EXPECT_EQ(pbGo->GetColor(), clBtnFace);
    EXPECT_EQ(panel->GetColor(), clTeal);
}

} // namespace
