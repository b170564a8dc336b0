/*
 * Runs the main window's tests in a prepared working folder and gathers the messages shown,
 * whether they came as task dialogs or classic boxes. SetUp builds folder and form, and TearDown
 * undoes them in reverse. The input helpers build on each other: Type clicks into a field, which
 * first activates the form.
 */
#include "tests/app/apptest.h"

#include <filesystem>
#include <ostream>

#include "platform/rtl/dynlibs.h"
#include "platform/ui/application.h"

namespace fs = std::filesystem;

// The current folder is process-wide, so the old one is read before the body changes it.
TWorkingFolder::TWorkingFolder(const std::string& folder) : previous_(fs::current_path().string())
{
    fs::current_path(folder);
}

TWorkingFolder::~TWorkingFolder() { fs::current_path(previous_); }

void PrintTo(const TShownMessage& message, std::ostream* out)
{
    *out << "{" << PathName(message.Via) << ", \"" << message.Title << "\", \"" << message.Text << "\"}";
}

std::vector<TShownMessage> TTaskDialogAnswers::Shown() const
{
    std::vector<TShownMessage> shown;
    for (const TModalWindow& window : closer_.Shown)
        shown.push_back({TMessagePath::TaskDialog, window.Title, window.Content});
    return shown;
}

const char* PathName(TMessagePath path) { return path == TMessagePath::TaskDialog ? "task dialog" : "classic"; }

TShownMessage ProcessedOK(TMessagePath path) { return {path, "Information", "Translation file processed OK."}; }

TMessages::TMessages(TMessagePath path, const std::string& emptyFolder)
{
    // Only the classic path redirects library loading; the task dialog path leaves it alone.
    if (path == TMessagePath::Classic)
        SetLibraryFolderForTesting(emptyFolder);
}

TMessages::~TMessages() { SetLibraryFolderForTesting(""); }

std::vector<TShownMessage> TMessages::All() const
{
    // Grouped by kind, not by time: a classic box shown before a task dialog still comes after it.
    std::vector<TShownMessage> all = taskDialogs_.Shown();
    for (const TMessageBoxRequest& box : boxes_.Requests)
        all.push_back({TMessagePath::Classic, box.caption, box.text});
    return all;
}

void MainWindowTest::SetUp()
{
    // The catalogue and the working folder are in place before the form is created.
    WriteFile(Folder("default.po"), Fixture(kCatalogue));
    workingFolder_ = std::make_unique<TWorkingFolder>(dir_.Path());
    Application->CreateForm(Form1);
    ASSERT_EQ(Application->GetMainForm(), Form1);
    ShowActive(Form1);
}

void MainWindowTest::TearDown()
{
    delete Form1;
    Form1 = nullptr;
    workingFolder_.reset();
}

TWinControl* MainWindowTest::Focused() const
{
    // A mismatch fails the test without stopping it, and callers get the toolkit's answer.
    TWinControl* active = Form1->GetActiveControl();
    EXPECT_EQ(NativeFocusedControl(Form1), active) << "the toolkit has the focus elsewhere";
    return NativeFocusedControl(Form1);
}

void MainWindowTest::Activate() const { EXPECT_TRUE(ActivateAndWait(Form1)); }

void MainWindowTest::FocusOn(TWinControl* control) const
{
    Activate();
    control->SetFocus();
    EXPECT_EQ(Focused(), control);
}

void MainWindowTest::ClickInto(TQMXFilenameEdit* field) const
{
    Activate();
    ClickOn(field->edFilename);
}

void MainWindowTest::Type(TQMXFilenameEdit* field, const std::string& text) const
{
    ClickInto(field);
    ReplaceFocusedText(text);
}

std::string MainWindowTest::Expected() { return Fixture(std::string("expected/") + kCatalogue); }
