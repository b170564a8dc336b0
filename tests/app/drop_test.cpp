// Dropping onto a field: one local file replaces the text with its path, one change as
// if typed, and is taken as a copy, never a move; anything else (text, several files, a
// remote address) is refused.
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "tests/app/apptest.h"
#include "tests/support/qtnative.h"

namespace {

struct TDropResult {
    bool enterAccepted = false, dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction; // what the drop told the source it did
};

constexpr Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Drags `mime` onto the middle of the field's edit and drops it there, the source
// offering `offered` and proposing a move where it may (as file managers do).
TDropResult DropOnto(TQMXFilenameEdit* field, const QMimeData& mime, Qt::DropActions offered = kFileManagerActions)
{
    QWidget* edit = Native(field->edFilename);
    const QPoint middle = edit->rect().center();
    TDropResult result;
    QDragEnterEvent enter(middle, offered, &mime, Qt::LeftButton, Qt::NoModifier);
    if (offered.testFlag(Qt::MoveAction))
        enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(edit, &enter);
    result.enterAccepted = enter.isAccepted();
    QDropEvent drop(QPointF(middle), offered, &mime, Qt::LeftButton, Qt::NoModifier);
    if (offered.testFlag(Qt::MoveAction))
        drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(edit, &drop);
    result.dropAccepted = drop.isAccepted();
    result.action = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    return result;
}

TEST_F(MainWindowTest, ALocalFileDroppedOntoAFieldReplacesItsTextOnce)
{
    const std::string path = Folder("dropped catalogue.po");
    for (TQMXFilenameEdit* field : {Form1->feInput, Form1->feOutput}) {
        SCOPED_TRACE(field->GetName());
        std::vector<std::string> changes;
        field->OnChange = [&](TObject*) { changes.push_back(field->GetFilename()); };
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        mime.setText(QUrl::fromLocalFile(QString::fromStdString(path)).toString()); // as file managers add it
        TDropResult result = DropOnto(field, mime);
        EXPECT_TRUE(result.enterAccepted);
        EXPECT_TRUE(result.dropAccepted);
        EXPECT_EQ(result.action, Qt::CopyAction) << "a move would make the source remove the file";
        EXPECT_EQ(field->GetFilename(), path);
        EXPECT_EQ(qobject_cast<QLineEdit*>(Native(field->edFilename))->text().toStdString(), path);
        EXPECT_EQ(changes, std::vector<std::string>{path});
        field->OnChange = nullptr;
    }
}

TEST_F(MainWindowTest, DropsOfAnythingButOneLocalFileAreRefused)
{
    struct Case {
        const char* what;
        QList<QUrl> urls;
        QString text;
        Qt::DropActions offered = kFileManagerActions;
    };
    const Case cases[] = {
        {"plain text", {}, "output.pofile:///tmp/x.po"},
        {"two files", {QUrl::fromLocalFile("/tmp/a.po"), QUrl::fromLocalFile("/tmp/b.po")}, ""},
        {"a remote address", {QUrl("https://example.org/a.po")}, "https://example.org/a.po"},
        {"a file offered only to be moved", {QUrl::fromLocalFile("/tmp/a.po")}, "", Qt::MoveAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int changes = 0;
        Form1->feOutput->OnChange = [&](TObject*) { ++changes; };
        QMimeData mime;
        if (!c.urls.isEmpty())
            mime.setUrls(c.urls);
        if (!c.text.isEmpty())
            mime.setText(c.text);
        TDropResult result = DropOnto(Form1->feOutput, mime, c.offered);
        EXPECT_FALSE(result.enterAccepted);
        EXPECT_FALSE(result.dropAccepted);
        EXPECT_EQ(Form1->feOutput->GetFilename(), "output.po");
        EXPECT_EQ(qobject_cast<QLineEdit*>(Native(Form1->feOutput->edFilename))->text(), "output.po");
        EXPECT_EQ(changes, 0);
        Form1->feOutput->OnChange = nullptr;
    }
}

// Processing after a drop uses the dropped names as they are.
TEST_F(MainWindowTest, ProcessingAfterDroppingBothFilesConvertsThem)
{
    WriteFile(Folder("dropped.po"), Fixture("he.po"));
    const std::pair<TQMXFilenameEdit*, std::string> drops[] = {{Form1->feInput, Folder("dropped.po")},
                                                               {Form1->feOutput, Folder("converted.po")}};
    for (const auto& [field, path] : drops) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        DropOnto(field, mime);
    }
    TMessages messages(TMessagePath::Classic, noLibraries_.Path());
    ClickInto(Form1->feOutput);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(ReadFile(Folder("converted.po")), Fixture("expected/he.po"));
    EXPECT_EQ(messages.All(), std::vector<TShownMessage>{ProcessedOK(TMessagePath::Classic)});
}

} // namespace
