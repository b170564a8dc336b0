#pragma once
// Helpers of the main window tests: the program's module list, the window made and shown
// as the program makes it in a scratch working folder, and the messages it shows answered.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Main_U.h"
#include "lib/QMXFilenameEdit_U.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/controltest.h"
#include "tests/support/test_files.h"

// The catalogue the window converts by default: tests/fixtures/sq.po as default.po.
inline const char* const kCatalogue = "sq.po";

// Makes the process's working folder `folder` while it lives.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const std::string& folder);
    ~TWorkingFolder();
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

private:
    std::string previous_;
};

// Which dialog shows the program's own messages.
enum class TMessagePath { TaskDialog, Classic };
const char* PathName(TMessagePath path);

// A message dialog as it was shown.
struct TShownMessage {
    TMessagePath Via;
    std::string Title, Text;
    bool operator==(const TShownMessage&) const = default;
};
void PrintTo(const TShownMessage& message, std::ostream* out);

// Answers every task dialog with OK while it lives (TModalCloser); any other modal
// window is closed and kept too.
class TTaskDialogAnswers {
public:
    std::vector<TShownMessage> Shown() const;

private:
    TModalCloser closer_;
};

// The success message, as the dialog of `path` shows it.
TShownMessage ProcessedOK(TMessagePath path);

// Sees the program's messages on one path: the task dialog of the stand-in beside the
// test program, or the classic dialog through the message box hook, forced by pointing
// the library lookup at an empty folder. The error box comes through the hook on both.
class TMessages {
public:
    TMessages(TMessagePath path, const std::string& emptyFolder);
    ~TMessages();
    TMessages(const TMessages&) = delete;
    TMessages& operator=(const TMessages&) = delete;

    // Every message shown, on either dialog, the error box included.
    std::vector<TShownMessage> All() const;
    // The error boxes and classic messages, as asked for.
    const std::vector<TMessageBoxRequest>& Boxes() const { return boxes_.Requests; }

private:
    TMessageBoxRecorder boxes_;
    TTaskDialogAnswers taskDialogs_;
};

// Every control of the window (and the window) where 1.5 times the template puts it, in
// the layer's values and on the natives: what a screen of 144 pixels per inch shows.
void ExpectScaledTo144(TForm1* form);

// Form1 made by the application as the program makes it, shown and active, in a scratch
// working folder that holds the catalogue as default.po.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Folder(const std::string& name) const { return dir_ / name; }
    // Where the toolkit's keyboard focus is, once the window agrees with it; nullptr when nowhere.
    TWinControl* Focused() const;
    // Gives the window back the activation a message dialog took, as a desktop does
    // when the dialog goes.
    void Activate() const;
    // The window active and the focus on control.
    void FocusOn(TWinControl* control) const;
    // Clicks into the field's edit, as a user would before typing.
    void ClickInto(TQMXFilenameEdit* field) const;
    // Replaces the field's text by typing.
    void Type(TQMXFilenameEdit* field, const std::string& text) const;
    // The output file as converted from the catalogue.
    static std::string Expected();

    TTempDir dir_;
    TTempDir noLibraries_; // an empty folder for the library lookup
    std::unique_ptr<TWorkingFolder> workingFolder_;
};
