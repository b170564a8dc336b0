#include "platform/ui/dialogs.h"

#include "platform/ui/forms.h"
#include "platform/ui/ws/wsdialogs.h"

namespace {

TMessageBoxHook& MessageBoxHook()
{
    static TMessageBoxHook hook;
    return hook;
}

TFileDialogHook& FileDialogHook()
{
    static TFileDialogHook hook;
    return hook;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar; (bar = text.find(separator, start)) != std::string::npos; start = bar + 1)
        parts.push_back(text.substr(start, bar - start));
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

// ---- message boxes ------------------------------------------------------------

void SetMessageBoxHook(TMessageBoxHook hook) { MessageBoxHook() = std::move(hook); }

TModalResult ShowMessageBox(const TMessageBoxRequest& request)
{
    if (MessageBoxHook())
        return MessageBoxHook()(request);
    return WSDialogs().ShowMessageBox(request);
}

std::string MessageDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return "Warning";
    case mtError:
        return "Error";
    case mtInformation:
        return "Information";
    case mtConfirmation:
        return "Confirm";
    case mtCustom:
        break;
    }
    return Application ? Application->GetTitle() : std::string();
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/)
{
    return ShowMessageBox({MessageDlgCaption(type), text, type, buttons});
}

// ---- file dialogs ---------------------------------------------------------------

std::vector<TFileFilter> ParseFileFilter(const std::string& filter)
{
    std::vector<TFileFilter> filters;
    if (filter.empty())
        return filters;
    std::vector<std::string> parts = Split(filter, '|');
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        TFileFilter f{parts[i], {}};
        if (i + 1 < parts.size())
            for (std::string& mask : Split(parts[i + 1], ';'))
                if (!mask.empty())
                    f.Masks.push_back(std::move(mask));
        if (!f.Name.empty() || !f.Masks.empty()) // a trailing "||" adds nothing
            filters.push_back(std::move(f));
    }
    return filters;
}

void SetFileDialogHook(TFileDialogHook hook) { FileDialogHook() = std::move(hook); }

TClass TCommonDialog::StaticClass()
{
    static const TClassInfo info = TPublished<TCommonDialog, TComponent>("TCommonDialog");
    return &info;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

TClass TOpenDialog::StaticClass()
{
    static const TClassInfo info =
        TPublished<TOpenDialog, TCommonDialog>("TOpenDialog")
            .String("DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt)
            .String("FileName", &TOpenDialog::GetFileName, &TOpenDialog::SetFileName)
            .String("Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter)
            .Integer("FilterIndex", &TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex)
            .String("InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir)
            .Set("Options", &TOpenDialog::GetOptions, &TOpenDialog::SetOptions, TOpenOptionType)
            .String("Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle);
    return &info;
}

bool TOpenDialog::Execute() { return Run(false); }

bool TOpenDialog::Run(bool save)
{
    if (FileDialogHook())
        return FileDialogHook()(*this);
    TFileDialogRequest request;
    request.Save = save;
    request.Title = title_;
    request.FileName = fileName_;
    request.InitialDir = initialDir_;
    request.DefaultExt = defaultExt_;
    request.Filters = ParseFileFilter(filter_);
    request.FilterIndex = filterIndex_;
    request.Options = options_;
    TFileDialogResult result = WSDialogs().ExecuteFileDialog(request);
    if (result.Confirmed) {
        fileName_ = result.FileName;
        filterIndex_ = result.FilterIndex;
    }
    return result.Confirmed;
}

TClass TSaveDialog::StaticClass()
{
    static const TClassInfo info = TPublished<TSaveDialog, TOpenDialog>("TSaveDialog");
    return &info;
}

bool TSaveDialog::Execute() { return Run(true); }
