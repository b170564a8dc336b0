// Message boxes and file dialogs on Qt's own QMessageBox and (non-native) QFileDialog.
#include "platform/rtl/sysutils.h"
#include "platform/ui/ws/wsdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace {

QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQString(const QString& s) { return s.toUtf8().toStdString(); }

void RequireApplication()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw Exception("a dialog was asked for before the application was initialised");
}

struct ButtonSpec {
    TMsgDlgBtn button;
    const char* caption;
    QMessageBox::ButtonRole role;
    TModalResult result;
};

const ButtonSpec kButtons[] = {
    {mbYes, "&Yes", QMessageBox::YesRole, mrYes},
    {mbNo, "&No", QMessageBox::NoRole, mrNo},
    {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
    {mbCancel, "Cancel", QMessageBox::RejectRole, mrCancel},
    {mbAbort, "&Abort", QMessageBox::RejectRole, mrAbort},
    {mbRetry, "&Retry", QMessageBox::AcceptRole, mrRetry},
    {mbIgnore, "&Ignore", QMessageBox::AcceptRole, mrIgnore},
    {mbAll, "&All", QMessageBox::YesRole, mrAll},
    {mbNoToAll, "N&o to All", QMessageBox::NoRole, mrNoToAll},
    {mbYesToAll, "Yes to &All", QMessageBox::YesRole, mrYesToAll},
    {mbHelp, "&Help", QMessageBox::HelpRole, mrNone},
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

// The first of candidates that the box has.
QPushButton* FirstOf(const std::map<TMsgDlgBtn, QPushButton*>& buttons, std::initializer_list<TMsgDlgBtn> candidates)
{
    for (TMsgDlgBtn b : candidates)
        if (auto it = buttons.find(b); it != buttons.end())
            return it->second;
    return nullptr;
}

// Refuses a name in a folder that does not exist when the options ask for an existing path.
class FileDialog : public QFileDialog {
public:
    explicit FileDialog(bool pathMustExist) : pathMustExist_(pathMustExist) {}

    void accept() override
    {
        if (pathMustExist_) {
            for (const QString& name : selectedFiles()) {
                QFileInfo info(name);
                if (!info.isDir() && !info.absoluteDir().exists()) {
                    QMessageBox::warning(this, windowTitle(),
                                         QFileDialog::tr("%1\nPath does not exist.\nPlease verify the correct path was given.")
                                             .arg(QDir::toNativeSeparators(info.absolutePath())));
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

private:
    bool pathMustExist_;
};

QFileDialog::FileMode FileModeFor(const TFileDialogRequest& r)
{
    if (r.Save)
        return QFileDialog::AnyFile;
    if (r.Options.Contains(ofAllowMultiSelect))
        return QFileDialog::ExistingFiles;
    return r.Options.Contains(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile;
}

QStringList NameFilters(const std::vector<TFileFilter>& filters)
{
    QStringList names;
    for (const TFileFilter& f : filters) {
        QStringList masks;
        for (const std::string& m : f.Masks)
            masks << ToQString(m);
        names << ToQString(f.Name) + " (" + masks.join(' ') + ")";
    }
    return names;
}

class QtDialogs : public TWSDialogs {
public:
    TModalResult ShowMessageBox(const TMessageBoxRequest& request) override
    {
        RequireApplication();
        QMessageBox box;
        box.setWindowTitle(ToQString(request.Caption));
        box.setTextFormat(Qt::PlainText); // a message is never markup
        box.setText(ToQString(request.Text));
        box.setIcon(IconFor(request.Type));
        std::map<TMsgDlgBtn, QPushButton*> buttons;
        std::map<QAbstractButton*, TModalResult> results;
        TMsgDlgButtons wanted = request.Buttons.Empty() ? TMsgDlgButtons{mbOK} : request.Buttons;
        for (const ButtonSpec& spec : kButtons) {
            if (!wanted.Contains(spec.button))
                continue;
            QPushButton* b = box.addButton(QString::fromUtf8(spec.caption), spec.role);
            buttons[spec.button] = b;
            results[b] = spec.result;
        }
        box.setDefaultButton(FirstOf(buttons, {mbOK, mbYes, mbRetry}));
        if (QPushButton* escape = FirstOf(buttons, {mbCancel, mbNo, mbOK}))
            box.setEscapeButton(escape);
        QPushButton* help = FirstOf(buttons, {mbHelp});
        do
            box.exec();
        while (help && box.clickedButton() == help); // there is no help to show; the box stays
        auto it = results.find(box.clickedButton());
        return it == results.end() ? mrCancel : it->second;
    }

    TFileDialogResult ExecuteFileDialog(const TFileDialogRequest& r) override
    {
        RequireApplication();
        FileDialog dialog(r.Options.Contains(ofPathMustExist));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(r.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(FileModeFor(r));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(r.Save && r.Options.Contains(ofOverwritePrompt)));
        if (r.Options.Contains(ofForceShowHidden))
            dialog.setFilter(dialog.filter() | QDir::Hidden);
        if (!r.Title.empty())
            dialog.setWindowTitle(ToQString(r.Title));
        const QStringList filters = NameFilters(r.Filters);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            if (r.FilterIndex >= 1 && r.FilterIndex <= filters.size())
                dialog.selectNameFilter(filters[r.FilterIndex - 1]);
        }
        if (!r.InitialDir.empty())
            dialog.setDirectory(ToQString(r.InitialDir));
        if (!r.FileName.empty())
            dialog.selectFile(ToQString(r.FileName));
        dialog.setDefaultSuffix(ToQString(r.DefaultExt)); // Qt drops a leading dot itself

        TFileDialogResult result;
        result.FilterIndex = r.FilterIndex;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return result;
        result.Confirmed = true;
        result.FileName = FromQString(QDir::toNativeSeparators(dialog.selectedFiles().first()));
        if (!filters.isEmpty())
            result.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return result;
    }
};

} // namespace

TWSDialogs& WSDialogs()
{
    static QtDialogs dialogs;
    return dialogs;
}
