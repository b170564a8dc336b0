// TOpenDialog and TSaveDialog: filters, the test hook, and real QFileDialogs
// answered from inside their own event loop.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/dialogs.h"
#include "tests/support/modal_answer.h"

namespace {

using ::testing::ElementsAre;

struct FilterCase {
    const char* filter;
    std::vector<TFileFilter> parsed;
};

TEST(FileFilter, SplitsIntoNamedMaskLists)
{
    // A filter alternates names and mask lists at each bar, and a semicolon separates masks:
    // "Catalogues|*.po;*.pot" gives one entry with two masks. A name without masks keeps an empty
    // list, and the empty pieces after "*.a" in the last case add no entry.
    const FilterCase cases[] = {
        {"", {}},
        {"Text files (*.txt)|*.txt|All|*", {{"Text files (*.txt)", {"*.txt"}}, {"All", {"*"}}}},
        {"Catalogues|*.po;*.pot", {{"Catalogues", {"*.po", "*.pot"}}}},
        {"Name only", {{"Name only", {}}}},
        {"Odd|*.a||", {{"Odd", {"*.a"}}}},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(ParseFileFilter(c.filter), c.parsed) << c.filter;
}

TEST(FileDialogs, PublishTheirSettingsAndStartWithThePlatformDefaults)
{
    // ElementsAre checks the exact names and their order, so publishing another property on either
    // dialog class means extending this list.
    EXPECT_THAT(PublishedPropertyNames(TSaveDialog::StaticClass()),
                ElementsAre("Name", "Tag", "DefaultExt", "FileName", "Filter", "FilterIndex", "InitialDir", "Options",
                            "Title"));
    TOpenDialog dialog(nullptr);
    // Filter indexes count from 1, so this default selects the first filter.
    EXPECT_EQ(dialog.GetFilterIndex(), 1);
    EXPECT_EQ(dialog.GetOptions(), (TOpenOptions{ofHideReadOnly, ofEnableSizing}));
    EXPECT_TRUE(TSaveDialog::StaticClass()->InheritsFrom(TOpenDialog::StaticClass()));
}

// A hook for one test: records what each dialog showed, answers with `choose`.
class HookedDialogs {
public:
    // The hook captures this and its own copy of choose. The settings are recorded before choose
    // runs, so the lists hold what the dialog was given and not what the answer changed.
    explicit HookedDialogs(std::function<bool(TOpenDialog&)> choose)
    {
        SetFileDialogHook([this, choose](TOpenDialog& d) {
            saves.push_back(dynamic_cast<TSaveDialog*>(&d) != nullptr);
            fileNames.push_back(d.GetFileName());
            initialDirs.push_back(d.GetInitialDir());
            options.push_back(d.GetOptions());
            return choose(d);
        });
    }
    // An empty function removes the hook, which would otherwise point to a destroyed object and
    // stand in the way of the tests that use real dialogs.
    ~HookedDialogs() { SetFileDialogHook({}); }
    std::vector<bool> saves;
    std::vector<std::string> fileNames, initialDirs;
    std::vector<TOpenOptions> options;
};

TEST(FileDialogHook, SeesTheSettingsAndConfirmsAChosenName)
{
    // Stands for a user who picks a file: the name is set on the dialog itself, and true makes
    // Execute report a confirmed choice.
    HookedDialogs hook([](TOpenDialog& d) {
        d.SetFileName("/tmp/chosen.po");
        return true;
    });
    TSaveDialog save(nullptr);
    save.SetFileName("proposed.po");
    save.SetInitialDir("/tmp");
    save.SetOptions({ofOverwritePrompt});
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.GetFileName(), "/tmp/chosen.po");
    TOpenDialog open(nullptr);
    EXPECT_TRUE(open.Execute());
    EXPECT_THAT(hook.saves, ElementsAre(true, false));
    // Shows "proposed.po" and not the chosen path, as the name was recorded before the answer
    // replaced it. The open dialog was given no name.
    EXPECT_THAT(hook.fileNames, ElementsAre("proposed.po", ""));
    EXPECT_THAT(hook.initialDirs, ElementsAre("/tmp", ""));
    EXPECT_EQ(hook.options[0], TOpenOptions{ofOverwritePrompt});
}

TEST(FileDialogHook, CancellingLeavesTheFileName)
{
    HookedDialogs hook([](TOpenDialog&) { return false; });
    TOpenDialog open(nullptr);
    open.SetFileName("kept.po");
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.GetFileName(), "kept.po");
}

// A folder with one existing file, for the real dialogs.
class RealFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // folder and file.
        ASSERT_TRUE(dir_.isValid());
        QFile existing(Path("existing.po"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        // The QFile closes when it goes out of scope at the end of SetUp, so the content is on
        // disk before a dialog opens.
        existing.write("msgid \"\"\n");
    }
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    std::string Dir() const { return dir_.path().toStdString(); }

    // Types name into the dialog's file name field and presses its accept button.
    static void TypeAndAccept(QFileDialog& dialog, const QString& name)
    {
        // This is the object name of the name field in Qt's own file dialog. A native system
        // dialog has no such child, so these tests depend on the widget version being used.
        auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        // accept is protected in QFileDialog but public in QDialog. The cast makes the call
        // possible, and being virtual it still runs the file dialog's own checks.
        static_cast<QDialog&>(dialog).accept(); // as its accept button does
    }

    QTemporaryDir dir_;
};

TEST_F(RealFileDialogTest, OpenDialogShowsItsSettingsAndTakesAnExistingFile)
{
    TOpenDialog open(nullptr);
    open.SetInitialDir(Dir());
    open.SetFilter("Catalogues|*.po;*.pot|All|*");
    open.SetFilterIndex(2);
    open.SetTitle("Pick a catalogue");
    // Adds to the default options; passing the new set by itself would drop them.
    open.SetOptions(open.GetOptions() + TOpenOptions{ofFileMustExist, ofPathMustExist});
    bool stayedOpenForMissingFile = false;
    QString directory, title, filter;
    // Mode, file mode and native start with values opposite to the expected ones, so the checks
    // after Execute fail if the answer did not run.
    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    bool native = true;
    // Execute does not return until the dialog closes, so the answer is set up beforehand and runs
    // inside the dialog's event loop. It copies the settings into locals, which are checked after
    // the dialog is done.
    TModalAnswer answer([&](QDialog& d) {
        auto* dialog = qobject_cast<QFileDialog*>(&d);
        ASSERT_NE(dialog, nullptr);
        directory = dialog->directory().absolutePath();
        title = dialog->windowTitle();
        filter = dialog->selectedNameFilter();
        mode = dialog->acceptMode();
        fileMode = dialog->fileMode();
        native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        {
            // the dialog refuses a missing file with a box of its own; answer that one too
            TModalAnswer refusal([](QDialog& box) { box.reject(); });
            TypeAndAccept(*dialog, "missing");
        }
        // Read after the refusal has been dismissed and before the good name is entered, so it
        // shows that the missing file did not close the dialog.
        stayedOpenForMissingFile = dialog->isVisible();
        TypeAndAccept(*dialog, "existing.po");
    });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.GetFileName(), Path("existing.po").toStdString());
    EXPECT_EQ(directory, QDir(dir_.path()).absolutePath());
    EXPECT_EQ(title, "Pick a catalogue");
    // Index 2 selects the second pair, "All|*", which Qt displays as its name followed by the
    // masks in brackets.
    EXPECT_EQ(filter, "All (*)");
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(fileMode, QFileDialog::ExistingFile);
    EXPECT_FALSE(native);
    EXPECT_TRUE(stayedOpenForMissingFile);
}

TEST_F(RealFileDialogTest, SaveDialogAcceptsANewNameAndAddsTheDefaultExtension)
{
    TSaveDialog save(nullptr);
    save.SetInitialDir(Dir());
    // Given with its dot here and without it in the next test; both must add a single dot, so
    // "output" becomes "output.po".
    save.SetDefaultExt(".po");
    save.SetFilter("Catalogues|*.po|All|*");
    TModalAnswer answer([&](QDialog& d) { TypeAndAccept(*qobject_cast<QFileDialog*>(&d), "output"); });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.GetFileName(), Path("output.po").toStdString());
    EXPECT_EQ(save.GetFilterIndex(), 1);
    EXPECT_FALSE(QFile::exists(Path("output.po"))); // choosing creates nothing
}

TEST_F(RealFileDialogTest, SaveDialogAsksAboutReplacingOnlyWithOverwritePrompt)
{
    for (bool prompt : {false, true}) {
        TSaveDialog save(nullptr);
        save.SetInitialDir(Dir());
        // The typed name "existing" matches the file from SetUp once this extension is added, so
        // the overwrite check has to look at the completed name.
        save.SetDefaultExt("po"); // without its dot
        if (prompt)
            save.SetOptions(save.GetOptions() + TOpenOptions{ofOverwritePrompt});
        bool asked = false;
        TModalAnswer answer([&](QDialog& d) {
            auto* dialog = qobject_cast<QFileDialog*>(&d);
            TModalAnswer question([&](QDialog& box) {
                auto* b = qobject_cast<QMessageBox*>(&box);
                // A message box with a Yes button counts as the replace question. Another box is
                // rejected and leaves asked false, so the check after Execute fails where a prompt
                // was expected.
                asked = b && b->button(QMessageBox::Yes);
                if (asked)
                    b->button(QMessageBox::Yes)->click();
                else
                    box.reject();
            });
            TypeAndAccept(*dialog, "existing");
        });
        // Succeeds in both rounds: without the option nothing is asked, and with it the answer is
        // Yes.
        ASSERT_TRUE(save.Execute()) << prompt;
        EXPECT_EQ(save.GetFileName(), Path("existing.po").toStdString()) << prompt;
        EXPECT_EQ(asked, prompt);
    }
}

TEST_F(RealFileDialogTest, PathMustExistRefusesANameInAMissingFolder)
{
    TSaveDialog save(nullptr);
    save.SetInitialDir(Dir());
    // Replaces the default options, so the path check is the one option in force.
    save.SetOptions({ofPathMustExist});
    QString refusal;
    TModalAnswer answer([&](QDialog& d) {
        auto* dialog = qobject_cast<QFileDialog*>(&d);
        {
            TModalAnswer box([&](QDialog& b) {
                if (auto* m = qobject_cast<QMessageBox*>(&b))
                    refusal = m->text();
                // Rejects whatever box came up, even one that is not a QMessageBox; left open, it
                // would keep its event loop running and block the test.
                b.reject();
            });
            TypeAndAccept(*dialog, "no-such-folder/out.po");
        }
        // The refusal leaves the file dialog open, so it must be cancelled for Execute to return,
        // here with false.
        dialog->reject(); // the user gives up
    });
    EXPECT_FALSE(save.Execute());
    EXPECT_THAT(refusal.toStdString(), ::testing::HasSubstr("Path does not exist."));
    // The refused name must not be kept after cancelling; the property stays as empty as it
    // started.
    EXPECT_EQ(save.GetFileName(), "");
}

} // namespace
