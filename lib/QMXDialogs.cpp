/*
 * Shows messages in the Windows task dialog where COMCTL32 exports it, and through MessageDlg
 * otherwise. QMXShowMessageDialog turns the message type and buttons into a title, an icon and
 * flags for QMXTaskMessage, which makes the call. Both load the library for the one message and
 * free it on the way out, sharing a handle and a function pointer that are set and cleared
 * together.
 */
#include "lib/QMXDialogs.h"

#include <string_view>

#include "lib/QMXGeneral.h"
#include "platform/rtl/comctl32calls.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/unicode.h"
#include "platform/ui/application.h"

bool QMXReflowMessages = true;

namespace {

HMODULE comctl32 = nullptr;
TTaskDialog taskDialog = nullptr;

// Releases the library however the message ends.
struct TTaskDialogRelease {
    ~TTaskDialogRelease() { QMXUnloadTaskDialog(); }
};

// The search goes on after each match in `text`, so what was put in is not searched again. `from`
// must not be empty: the search would never advance.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(from, start)) != std::string_view::npos; start = at + from.size()) {
        result.append(text, start, at - start);
        result.append(to);
    }
    result.append(text.substr(start));
    return result;
}

} // namespace

// Bound to the variable itself, so it follows each load and unload; null while the library is not
// loaded.
const HMODULE& QMXTaskDialogLibrary = comctl32;

bool QMXLoadTaskDialog()
{
    // Loads are not counted: a second one changes nothing, and a single unload releases the
    // library for every caller.
    if (comctl32 != nullptr)
        return true;
    comctl32 = LoadLibrary("COMCTL32.DLL");
    if (comctl32 == nullptr)
        return false;
    taskDialog = reinterpret_cast<TTaskDialog>(GetProcAddress(comctl32, "TaskDialog"));
    if (taskDialog == nullptr) {
        // Without the function the handle is given up too, so a handle that is not null means
        // `taskDialog` can be called.
        QMXUnloadTaskDialog();
        return false;
    }
    return true;
}

void QMXUnloadTaskDialog()
{
    if (comctl32 == nullptr)
        return;
    FreeLibrary(comctl32);
    comctl32 = nullptr;
    taskDialog = nullptr;
}

std::string QMXReflowMessageText(const std::string& text)
{
    if (!QMXAtLeastVista())
        return text;
    // Paragraph breaks are set aside as a lone CR first, or the later steps would join paragraphs
    // too. "a\r\n\r\nb\r\nc" becomes "a\rb\r\nc", then "a\rb c", and at last "a\r\n\r\nb c".
    // Breaks beside a space go before the bare ones, so that "b \r\nc" gets one space, not two.
    std::string result = ReplaceAll(text, "\r\n\r\n", "\r");
    result = ReplaceAll(result, "\r\n ", " ");
    result = ReplaceAll(result, " \r\n", " ");
    result = ReplaceAll(result, "\r\n", " ");
    return ReplaceAll(result, "\r", "\r\n\r\n");
}

const std::array<std::string, 4>& QMXMessageTitles()
{
    // A throw leaves the static unset, so the next call tries again.
    static const std::array<std::string, 4> titles = [] {
        constexpr std::string_view name = "strings/message-titles.txt";
        const std::string* text = FindResource(name);
        if (text == nullptr)
            throw Exception("Resource " + std::string(name) + " is missing");
        std::array<std::string, 4> lines;
        std::size_t start = 0;
        for (std::string& line : lines) {
            // Each of the four lines must end in a line feed, the last one included.
            std::size_t end = text->find('\n', start);
            if (end == std::string::npos)
                throw Exception("Resource " + std::string(name) + " has too few lines");
            line = text->substr(start, end - start);
            if (line.ends_with('\r'))
                line.pop_back();
            start = end + 1;
        }
        return lines;
    }();
    return titles;
}

int QMXTaskDialogIcon(TMsgDlgType messageType)
{
    switch (messageType) {
    case mtWarning:
        return TD_WARNING_ICON;
    case mtError:
        return TD_ERROR_ICON;
    case mtInformation:
        return TD_INFORMATION_ICON;
    case mtConfirmation:
        return IDI_QUESTION;
    case mtCustom:
        break;
    }
    return 0;
}

int QMXTaskDialogButtons(TMsgDlgButtons buttons)
{
    // Ignore, All, No to All, Yes to All and Help have no task dialog button.
    constexpr struct {
        TMsgDlgBtn button;
        int flag;
    } flags[] = {
        {mbYes, TDCBF_YES_BUTTON},       {mbNo, TDCBF_NO_BUTTON},       {mbOK, TDCBF_OK_BUTTON},
        {mbCancel, TDCBF_CANCEL_BUTTON}, {mbAbort, TDCBF_CLOSE_BUTTON}, {mbRetry, TDCBF_RETRY_BUTTON},
    };
    // Stays 0 when no button has a flag; the task dialog then shows OK alone. Abort is shown as
    // Close.
    int result = 0;
    for (const auto& f : flags)
        if (buttons.Contains(f.button))
            result |= f.flag;
    return result;
}

int QMXShowMessageDialog(const std::string& text, TMsgDlgType messageType, TMsgDlgButtons buttons, int helpContext)
{
    bool available = QMXLoadTaskDialog();
    // QMXTaskMessage below has a release of its own and unloads first; this one then finds a null
    // handle and does nothing. It is needed where MessageDlg is used or something throws.
    TTaskDialogRelease release;
    std::string shown = QMXReflowMessages ? QMXReflowMessageText(text) : text;
    if (!available)
        return MessageDlg(shown, messageType, buttons, helpContext);
    // The type's value is the index, so the resource's lines must stand in the enum's order; at()
    // throws for a value above 3.
    std::string title = messageType == mtCustom ? Application->GetTitle() : QMXMessageTitles().at(messageType);
    // QMXTaskMessage reflows `shown` again, which changes nothing: the first pass leaves only
    // paragraph breaks. `helpContext` goes to MessageDlg alone.
    return QMXTaskMessage(title, "", shown, QMXTaskDialogButtons(buttons), QMXTaskDialogIcon(messageType));
}

int QMXShowOKMessage(const std::string& text, TMsgDlgType messageType)
{
    return QMXShowMessageDialog(text, messageType, TMsgDlgButtons{mbOK}, 0);
}

int QMXTaskMessage(const std::string& windowTitle, const std::string& mainInstruction, const std::string& content,
                   int commonButtons, int icon)
{
    // 0 is also the answer when there is no task dialog to show, so it stands for no button.
    int pressed = 0;
    if (!QMXLoadTaskDialog())
        return pressed;
    TTaskDialogRelease release;
    std::string shown = QMXReflowMessages ? QMXReflowMessageText(content) : content;
    std::u16string title = Utf8ToUtf16(windowTitle.empty() ? Application->GetTitle() : windowTitle);
    std::u16string instruction = Utf8ToUtf16(mainInstruction);
    std::u16string body = Utf8ToUtf16(shown);
    // The call's own status is not looked at: pressed stays 0 when it fails.
    taskDialog(nullptr, nullptr, title.c_str(), instruction.c_str(), body.c_str(), commonButtons,
               MAKEINTRESOURCEW(icon), &pressed);
    return pressed;
}
