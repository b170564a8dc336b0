/*
 * Turns message and file-dialog calls into plain request structs and hands each to a hook, if one
 * is set, or to the widget layer behind WSDialogs(). A MessageDlg call picks the caption, builds a
 * TMessageBoxRequest with fitted text, a default button and an Esc result, and passes it to
 * ShowMessageBox. File dialogs keep their settings in the object, and Run copies them into a
 * request and writes a confirmed choice back. The two hooks are the state shared between calls,
 * and they are looked at afresh each time a dialog is to be shown.
 */
#include "platform/ui/dialogs.h"

#include <initializer_list>
#include <string_view>

#include "platform/ui/application.h"
#include "platform/ui/ws/wsdialogs.h"

namespace {

// Being local to the function, the hook is constructed at first use, so it can be set even while
// other globals are still being initialised. It starts empty, which tests false and means real
// boxes. FileDialogHook works the same way.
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

constexpr std::size_t kMaxLineCharacters = 260, kMaxLines = 10;
constexpr std::string_view kEllipsis = "\u2026";

// The byte offsets at which the UTF-8 characters of line start.
std::vector<std::size_t> CharacterStarts(std::string_view line)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so a byte that masks to anything but 0x80
    // starts a character. "é" takes two bytes but adds one offset.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

std::string ShortenLine(std::string_view line)
{
    std::vector<std::size_t> starts = CharacterStarts(line);
    if (starts.size() <= kMaxLineCharacters)
        return std::string(line);
    // With 300 characters, starts[130] is where the 131st begins, so the first cut keeps 130, and
    // starts[170] begins the last 130. Cutting only at these offsets keeps every sequence whole.
    constexpr std::size_t keep = kMaxLineCharacters / 2;
    std::string shortened(line.substr(0, starts[keep]));
    shortened += kEllipsis;
    shortened += line.substr(starts[starts.size() - keep]);
    return shortened;
}

// Gives one part more than there are separators, empty ones included, so an empty text yields a
// single empty part.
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
    // The first pair of parentheses fetches the stored function, the second calls it.
    if (MessageBoxHook())
        return MessageBoxHook()(request);
    return WSDialogs().ShowMessageBox(request);
}

std::string FitMessageText(const std::string& text)
{
    // Lines end at LF, CR LF or CR; each keeps its own ending.
    std::vector<std::string> lines;
    // A text that ends in a line break adds no empty line after it, and an empty text gives no
    // lines at all.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(ShortenLine(std::string_view(text).substr(start)));
            break;
        }
        // CR LF must be taken as one ending, or it would count as two lines. At a lone CR closing
        // the text, compare sees just one character, finds no match and steps by 1.
        std::size_t next = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        // The line is shortened before its ending is put back, so the ending neither counts
        // towards the limit nor gets cut.
        lines.push_back(ShortenLine(std::string_view(text).substr(start, end - start)) + text.substr(end, next - end));
        start = next;
    }
    if (lines.size() > kMaxLines) {
        constexpr std::size_t head = kMaxLines / 2, tail = kMaxLines - head - 1;
        // The ellipsis line borrows the ending of the fifth line, which surely has one since more
        // lines follow. Of 12 lines, 1 to 5 and 9 to 12 stay, making 10 with the ellipsis.
        std::string ending = lines[head - 1].ends_with("\r\n") ? "\r\n"
                                                               : lines[head - 1].substr(lines[head - 1].size() - 1);
        std::vector<std::string> kept(lines.begin(), lines.begin() + head);
        kept.push_back(std::string(kEllipsis) + ending);
        kept.insert(kept.end(), lines.end() - static_cast<std::ptrdiff_t>(tail), lines.end());
        lines = std::move(kept);
    }
    std::string fitted;
    for (const std::string& line : lines)
        fitted += line;
    return fitted;
}

TMessageBoxRequest MessageBoxRequest(const std::string& caption, const std::string& text, TMsgDlgType type,
                                     TMsgDlgButtons buttons)
{
    TMessageBoxRequest request{caption, FitMessageText(text), type, buttons.Empty() ? TMsgDlgButtons{mbOK} : buttons};
    // The order of the candidates decides, not that of the table. The result points into
    // MsgDlgButtonSpecs, or is null when the box has none of them.
    auto first = [&request](std::initializer_list<TMsgDlgBtn> candidates) -> const TMsgDlgButtonSpec* {
        for (TMsgDlgBtn b : candidates)
            if (request.buttons.Contains(b))
                for (const TMsgDlgButtonSpec& spec : MsgDlgButtonSpecs)
                    if (spec.button == b)
                        return &spec;
        return nullptr;
    };
    const TMsgDlgButtonSpec* byDefault = first({mbOK, mbYes, mbRetry});
    // Reached with no OK, Yes or Retry: the earliest table row whose button is in the set wins.
    // The set is not empty by now, so the dereference below relies on each button having a row in
    // the table.
    for (const TMsgDlgButtonSpec& spec : MsgDlgButtonSpecs)
        if (!byDefault && request.buttons.Contains(spec.button))
            byDefault = &spec;
    request.defaultButton = byDefault->button;
    // Chosen apart from the default: Yes, No and Cancel give Yes for Enter but Cancel for Esc,
    // while Retry alone gives mrCancel though no such button is shown.
    const TMsgDlgButtonSpec* escape = first({mbCancel, mbNo, mbOK});
    request.escapeResult = escape ? escape->result : mrCancel;
    return request;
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
    // Before the application object exists the caption is empty.
    return Application ? Application->GetTitle() : std::string();
}

TMessageBoxRequest MessageBoxRequest(const std::string& caption, const std::string& text, TMsgDlgType type,
                                     TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    TMessageBoxRequest request = MessageBoxRequest(caption, text, type, buttons);
    // A button that is not in the box leaves the default chosen above. The Esc result stays as it
    // was either way.
    if (request.buttons.Contains(defaultButton))
        request.defaultButton = defaultButton;
    return request;
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/)
{
    return ShowMessageBox(MessageBoxRequest(MessageDlgCaption(type), text, type, buttons));
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/,
                        TMsgDlgBtn defaultButton)
{
    return ShowMessageBox(MessageBoxRequest(MessageDlgCaption(type), text, type, buttons, defaultButton));
}

// ---- file dialogs ---------------------------------------------------------------

std::vector<TFileFilter> ParseFileFilter(const std::string& filter)
{
    std::vector<TFileFilter> filters;
    if (filter.empty())
        return filters;
    std::vector<std::string> parts = Split(filter, '|');
    // Parts go in pairs, name then masks. A name left without a partner at the end still becomes a
    // filter, with no masks.
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        TFileFilter f{parts[i], {}};
        if (i + 1 < parts.size())
            for (std::string& mask : Split(parts[i + 1], ';'))
                if (!mask.empty())
                    f.masks.push_back(std::move(mask));
        if (!f.name.empty() || !f.masks.empty()) // a trailing "||" adds nothing
            filters.push_back(std::move(f));
    }
    return filters;
}

void SetFileDialogHook(TFileDialogHook hook) { FileDialogHook() = std::move(hook); }

TClass TCommonDialog::StaticClass()
{
    // Built once at the first call, so every call returns the same pointer.
    static const TClassInfo info = TPublished<TCommonDialog, TComponent>("TCommonDialog");
    return &info;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

TClass TOpenDialog::StaticClass()
{
    // Properties are tied to the ordinary getters and setters, and Options also needs
    // TOpenOptionType for the names of its flags.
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
    // The hook works on the dialog itself, so whatever it sets there stays, even if it returns
    // false.
    if (FileDialogHook())
        return FileDialogHook()(*this);
    TFileDialogRequest request;
    request.save = save;
    request.title = title_;
    request.fileName = fileName_;
    request.initialDir = initialDir_;
    request.defaultExt = defaultExt_;
    request.filters = ParseFileFilter(filter_);
    request.filterIndex = filterIndex_;
    request.options = options_;
    TFileDialogResult result = WSDialogs().ExecuteFileDialog(request);
    // Cancelling leaves the name and filter as they were. After a confirmed choice, the next
    // Execute starts from that name and filter.
    if (result.confirmed) {
        fileName_ = result.fileName;
        filterIndex_ = result.filterIndex;
    }
    return result.confirmed;
}

TClass TSaveDialog::StaticClass()
{
    static const TClassInfo info = TPublished<TSaveDialog, TOpenDialog>("TSaveDialog");
    return &info;
}

bool TSaveDialog::Execute() { return Run(true); }
