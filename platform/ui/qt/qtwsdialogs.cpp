// Message boxes and file dialogs on Qt's own QMessageBox and (non-native) QFileDialog.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <map>

#include "platform/rtl/sysutils.h"
#include "platform/ui/qt/qtstrings.h"
#include "platform/ui/ws/wsdialogs.h"

namespace {

// Qt widgets need a living QApplication. The cast fails both when there is no application object
// and when it is a plain QCoreApplication, so the caller gets an exception it can handle.
void RequireApplication()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Exception("a dialog was asked for before the application was initialised");
}

// The text with a line break put into every word wider than the box's text may be
// (QMessageBox wraps only between words; MessageBoxW breaks a word that does not fit).
QString BreakLongWords(const QString& text, const QFontMetrics& metrics, int maxWidth)
{
    // With a limit of 200 and characters 60 wide, three fit (180); the fourth would make 240, so a
    // break goes in before it and the count restarts at 60.
    QString broken;
    int wordWidth = 0; // of the word so far
    for (QChar c : text) {
        if (c.isSpace()) { // line breaks too
            wordWidth = 0;
        } else {
            int advance = metrics.horizontalAdvance(c);
            // The test for a width above 0 keeps a character that is wider than the limit by
            // itself from getting a break before it at the start of a word.
            if (wordWidth > 0 && wordWidth + advance > maxWidth) {
                broken += u'\n';
                wordWidth = 0;
            }
            wordWidth += advance;
        }
        broken += c;
    }
    return broken;
}

// Qt's role for each button, which places it in the box the desktop's way.
QMessageBox::ButtonRole RoleOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes:
    case mbAll:
    case mbYesToAll:
        return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll:
        return QMessageBox::NoRole;
    case mbCancel:
    case mbAbort:
        return QMessageBox::RejectRole;
    case mbHelp:
        return QMessageBox::HelpRole;
    case mbOK:
    case mbRetry:
    case mbIgnore:
        // OK, Retry and Ignore leave the switch to share AcceptRole with any value not listed.
        break;
    }
    return QMessageBox::AcceptRole;
}

// A box that Esc and the close box end without a button when none answers them (Qt
// would pick one by its role otherwise, Abort for Abort, Retry, Ignore).
class TQtMessageBox : public QMessageBox {
public:
    bool Escaped() const { return escaped_; }
    // Set the escape button through this method, not QMessageBox's own: the key and close handlers
    // below go by the flag, and would end the box without a button if it stayed false.
    void SetEscapeButton(QAbstractButton* button)
    {
        setEscapeButton(button);
        hasEscapeButton_ = button != nullptr;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!hasEscapeButton_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            escaped_ = true;
            // Going straight to QDialog ends the box without a click on the button QMessageBox
            // would choose. ShowMessageBox then sees Escaped() and returns the request's
            // escapeResult.
            QDialog::reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (hasEscapeButton_) {
            QMessageBox::closeEvent(event);
            return;
        }
        // QMessageBox::closeEvent would ignore the close when it finds no escape button, or report
        // the one it picked itself; QDialog's version simply rejects the box.
        escaped_ = true;
        QDialog::closeEvent(event);
    }

private:
    bool hasEscapeButton_ = false, escaped_ = false;
};

QMessageBox::Icon IconFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

// Refuses a name in a folder that does not exist when the options ask for an existing path.
class TQtFileDialog : public QFileDialog {
public:
    explicit TQtFileDialog(bool pathMustExist) : pathMustExist_(pathMustExist) {}

    void accept() override
    {
        if (pathMustExist_) {
            for (const QString& name : selectedFiles()) {
                QFileInfo info(name);
                // For /data/none/a.txt the folder tested is /data/none. A name that is itself an
                // existing folder passes, so that the base class can deal with it.
                if (!info.isDir() && !info.absoluteDir().exists()) {
                    QMessageBox::warning(
                        this, windowTitle(),
                        QFileDialog::tr("%1\nPath does not exist.\nPlease verify the correct path was given.")
                            .arg(QDir::toNativeSeparators(info.absolutePath())));
                    // Returning without the base accept keeps the dialog open for another name;
                    // the first bad name stops the check.
                    return;
                }
            }
        }
        // The base class still makes its own checks, such as for an existing file or for
        // overwriting, under the mode and options set in ExecuteFileDialog.
        QFileDialog::accept();
    }

private:
    bool pathMustExist_;
};

QFileDialog::FileMode FileModeFor(const TFileDialogRequest& r)
{
    // Saving is tested first because a new file's name must be allowed, whatever the other options
    // say. For opening, multiple selection implies existing files even without ofFileMustExist.
    if (r.save)
        return QFileDialog::AnyFile;
    if (r.options.Contains(ofAllowMultiSelect))
        return QFileDialog::ExistingFiles;
    return r.options.Contains(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile;
}

QStringList NameFilters(const std::vector<TFileFilter>& filters)
{
    QStringList names;
    for (const TFileFilter& f : filters) {
        QStringList masks;
        for (const std::string& m : f.masks)
            masks << ToQString(m);
        // Qt reads the masks from the parentheses: the name "Text" with masks *.txt and *.log
        // becomes "Text (*.txt *.log)".
        names << ToQString(f.name) + " (" + masks.join(' ') + ")";
    }
    return names;
}

class TQtDialogs : public TWSDialogs {
public:
    TModalResult ShowMessageBox(const TMessageBoxRequest& request) override
    {
        RequireApplication();
        TQtMessageBox box;
        box.setWindowTitle(ToQString(request.caption));
        box.setTextFormat(Qt::PlainText); // a message is never markup
        // Within what QMessageBox lets its text take of the screen before it wraps.
        const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                           : QRect();
        // The limit stays between 200 and 500 pixels: a screen 1920 wide gives 500, one of 800
        // gives 320, and one of 640 gives 200 instead of 160. With no screen the width is 0 and
        // the limit 200.
        const int maxWidth = std::max(200, std::min(screen.width() - 480, 500));
        box.setText(BreakLongWords(ToQString(request.text), QFontMetrics(box.font()), maxWidth));
        box.setIcon(IconFor(request.type));
        // Maps each button to its modal result, since QMessageBox reports the button clicked and
        // not the layer's value. The box owns the buttons.
        std::map<QAbstractButton*, TModalResult> results;
        QPushButton* help = nullptr;
        for (const TMsgDlgButtonSpec& spec : MsgDlgButtonSpecs) {
            if (!request.buttons.Contains(spec.button))
                continue;
            QPushButton* b = box.addButton(QString::fromUtf8(spec.caption), RoleOf(spec.button));
            results[b] = spec.result;
            if (spec.button == request.defaultButton)
                box.setDefaultButton(b);
            // Help is tested first so that it cannot become the escape button. If no other button
            // carries escapeResult, none is set and TQtMessageBox handles Esc and the close box
            // itself.
            if (spec.button == mbHelp)
                help = b;
            else if (spec.result == request.escapeResult)
                box.SetEscapeButton(b);
        }
        do
            box.exec();
        while (help && box.clickedButton() == help); // there is no help to show; the box stays
        // A null button, or one missing from the map, gives escapeResult. That covers a request
        // with no buttons, where QMessageBox adds an OK of its own.
        auto it = results.find(box.clickedButton());
        return box.Escaped() || it == results.end() ? request.escapeResult : it->second;
    }

    TFileDialogResult ExecuteFileDialog(const TFileDialogRequest& r) override
    {
        RequireApplication();
        TQtFileDialog dialog(r.options.Contains(ofPathMustExist));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(FileModeFor(r));
        // Qt's option is the negative of the layer's: the question before overwriting is left on
        // only for a save with ofOverwritePrompt.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(r.save && r.options.Contains(ofOverwritePrompt)));
        if (r.options.Contains(ofForceShowHidden))
            dialog.setFilter(dialog.filter() | QDir::Hidden);
        if (!r.title.empty())
            dialog.setWindowTitle(ToQString(r.title));
        const QStringList filters = NameFilters(r.filters);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1, so 2 selects filters[1]. An index of 0 or past the end
            // leaves Qt's own choice of filter.
            if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
                dialog.selectNameFilter(filters[r.filterIndex - 1]);
        }
        if (!r.initialDir.empty())
            dialog.setDirectory(ToQString(r.initialDir));
        // This follows setDirectory because a file name with an absolute path moves the dialog to
        // that path's folder, which then wins over initialDir.
        if (!r.fileName.empty())
            dialog.selectFile(ToQString(r.fileName));
        dialog.setDefaultSuffix(ToQString(r.defaultExt)); // Qt drops a leading dot itself

        TFileDialogResult result;
        // A cancelled dialog hands back the filter index it was given.
        result.filterIndex = r.filterIndex;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return result;
        result.confirmed = true;
        result.fileName = FromQString(QDir::toNativeSeparators(dialog.selectedFiles().first()));
        // Back to counting from 1: the third filter is found at 2 and gives 3. A filter not found
        // gives -1 + 1 = 0, and of two identical filters the first is reported.
        if (!filters.isEmpty())
            result.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return result;
    }
};

} // namespace

TWSDialogs& WSDialogs()
{
    // Made on the first call and shared by later ones; it holds no state between dialogs.
    static TQtDialogs dialogs;
    return dialogs;
}
