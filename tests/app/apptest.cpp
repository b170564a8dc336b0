#include "tests/app/apptest.h"

#include "platform/rtl/dynlibs.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

TWorkingFolder::TWorkingFolder(const std::string& folder) : previous_(fs::current_path().string())
{
    fs::current_path(folder);
}

TWorkingFolder::~TWorkingFolder() { fs::current_path(previous_); }

void PrintTo(const TShownMessage& message, std::ostream* out)
{
    *out << "{" << PathName(message.Via) << ", \"" << message.Title << "\", \"" << message.Text << "\"}";
}

TTaskDialogAnswers::TTaskDialogAnswers()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(5);
}

void TTaskDialogAnswers::Tick()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible())
        return;
    auto* dialog = qobject_cast<QDialog*>(modal);
    auto* content = modal->findChild<QLabel*>("content");
    auto* ok = modal->findChild<QPushButton*>("IDOK");
    if (modal->objectName() == "TaskDialog" && content != nullptr && ok != nullptr) {
        Shown.push_back({TMessagePath::TaskDialog, modal->windowTitle().toStdString(), content->text().toStdString()});
        ok->click();
        return;
    }
    Shown.push_back({TMessagePath::TaskDialog, modal->windowTitle().toStdString(), std::string("(a ") + modal->metaObject()->className() + ")"});
    if (dialog != nullptr)
        dialog->done(0);
    else
        modal->close();
}

const char* PathName(TMessagePath path) { return path == TMessagePath::TaskDialog ? "task dialog" : "classic"; }

TShownMessage ProcessedOK(TMessagePath path) { return {path, "Information", "Translation file processed OK."}; }

TMessages::TMessages(TMessagePath path, const std::string& emptyFolder)
{
    if (path == TMessagePath::Classic)
        SetLibraryFolderForTesting(emptyFolder);
}

TMessages::~TMessages() { SetLibraryFolderForTesting(""); }

std::vector<TShownMessage> TMessages::All() const
{
    std::vector<TShownMessage> all = taskDialogs_.Shown;
    for (const TMessageBoxRequest& box : boxes_.Requests)
        all.push_back({TMessagePath::Classic, box.Caption, box.Text});
    return all;
}

void MainWindowTest::SetUp()
{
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
    TWinControl* active = Form1->GetActiveControl();
    EXPECT_EQ(QtFocusedControl(Form1), active) << "Qt has the focus elsewhere";
    return QtFocusedControl(Form1);
}

void MainWindowTest::Activate() const
{
    QWidget* window = Native(Form1);
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

void MainWindowTest::FocusOn(TWinControl* control) const
{
    Activate();
    control->SetFocus();
    EXPECT_EQ(Focused(), control);
}

void MainWindowTest::ClickInto(TQMXFilenameEdit* field) const
{
    Activate();
    QTest::mouseClick(Native(field->edFilename), Qt::LeftButton);
}

void MainWindowTest::Type(TQMXFilenameEdit* field, const std::string& text) const
{
    ClickInto(field);
    PressKey(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(text));
}

std::string MainWindowTest::Expected() { return Fixture(std::string("expected/") + kCatalogue); }
