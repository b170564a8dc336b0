// Message boxes on MessageBoxW where it has the button set asked for, and on a dialog of
// the widgetset's own where it has not; file dialogs on GetOpenFileNameW and
// GetSaveFileNameW.
#include "platform/rtl/sysutils.h"
#include "platform/ui/win32/win32wscontrols.h"
#include "platform/ui/ws/wsdialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace {

struct TButtonSpec {
    TMsgDlgBtn Button;
    const wchar_t* Caption;
    TModalResult Result;
};

constexpr TButtonSpec kButtons[] = {
    {mbYes, L"&Yes", mrYes},           {mbNo, L"&No", mrNo},
    {mbOK, L"OK", mrOk},               {mbCancel, L"Cancel", mrCancel},
    {mbAbort, L"&Abort", mrAbort},     {mbRetry, L"&Retry", mrRetry},
    {mbIgnore, L"&Ignore", mrIgnore},  {mbAll, L"&All", mrAll},
    {mbNoToAll, L"N&o to All", mrNoToAll}, {mbYesToAll, L"Yes to &All", mrYesToAll},
    {mbHelp, L"&Help", mrNone},
};

// The button sets MessageBoxW has (a Help button may come with each).
struct TSystemSet {
    TMsgDlgButtons Buttons;
    UINT Flags;
};
const TSystemSet kSystemSets[] = {
    {{mbOK}, MB_OK},
    {{mbOK, mbCancel}, MB_OKCANCEL},
    {{mbAbort, mbRetry, mbIgnore}, MB_ABORTRETRYIGNORE},
    {{mbYes, mbNo, mbCancel}, MB_YESNOCANCEL},
    {{mbYes, mbNo}, MB_YESNO},
    {{mbRetry, mbCancel}, MB_RETRYCANCEL},
};

// The system's icon of a message type (IDI_* values), 0 for none.
int IconIdFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return 32515; // IDI_EXCLAMATION
    case mtError:
        return 32513; // IDI_HAND
    case mtInformation:
        return 32516; // IDI_ASTERISK
    case mtConfirmation:
        return 32514; // IDI_QUESTION
    case mtCustom:
        break;
    }
    return 0;
}

UINT IconFlagsFor(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return MB_ICONWARNING;
    case mtError:
        return MB_ICONERROR;
    case mtInformation:
        return MB_ICONINFORMATION;
    case mtConfirmation:
        return MB_ICONQUESTION;
    case mtCustom:
        break;
    }
    return 0;
}

// ---- the widgetset's own message dialog ----------------------------------------------

constexpr int kMargin = 12, kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 6, kMaxTextWidth = 420;
constexpr int kButtonIdBase = 100; // control id = kButtonIdBase + index into kButtons

struct TOwnDialog {
    const TMessageBoxRequest* Request;
    HFONT Font = nullptr;
    TModalResult EscapeResult = mrCancel;
};

TModalResult FirstResultOf(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> candidates, TModalResult none)
{
    for (TMsgDlgBtn b : candidates)
        if (buttons.Contains(b))
            for (const TButtonSpec& spec : kButtons)
                if (spec.Button == b)
                    return spec.Result;
    return none;
}

HWND AddChild(HWND dialog, const wchar_t* className, const wchar_t* text, DWORD style, int id, RECT r, HFONT font)
{
    HWND child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void LayOut(HWND dialog, TOwnDialog& own)
{
    const TMessageBoxRequest& request = *own.Request;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    own.Font = CreateFontIndirectW(&metrics.lfMessageFont);
    SetWindowTextW(dialog, Wide(request.Caption).c_str());

    int textLeft = kMargin;
    if (int icon = IconIdFor(request.Type)) {
        HWND image = AddChild(dialog, L"STATIC", L"", SS_ICON, -1, {kMargin, kMargin, kMargin + 32, kMargin + 32},
                              own.Font);
        SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, MAKEINTRESOURCEW(icon))), 0);
        textLeft += 32 + kMargin;
    }
    std::wstring text = Wide(request.Text);
    RECT textBounds{0, 0, kMaxTextWidth, 0};
    HDC dc = GetDC(dialog);
    HGDIOBJ previous = SelectObject(dc, own.Font);
    DrawTextW(dc, text.c_str(), -1, &textBounds, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);
    AddChild(dialog, L"STATIC", text.c_str(), SS_LEFT | SS_NOPREFIX, -1,
             {textLeft, kMargin, textLeft + textBounds.right, kMargin + textBounds.bottom}, own.Font);

    std::vector<int> shown; // indexes into kButtons
    TMsgDlgButtons wanted = request.Buttons.Empty() ? TMsgDlgButtons{mbOK} : request.Buttons;
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        if (wanted.Contains(kButtons[i].Button))
            shown.push_back(static_cast<int>(i));
    int rowWidth = static_cast<int>(shown.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    int clientWidth = std::max(textLeft + static_cast<int>(textBounds.right), rowWidth + kMargin) + kMargin;
    int buttonsTop = std::max(kMargin + static_cast<int>(textBounds.bottom), request.Type == mtCustom ? 0 : 44) + kMargin;
    TModalResult defaultResult = FirstResultOf(wanted, {mbOK, mbYes, mbRetry}, mrNone);
    own.EscapeResult = FirstResultOf(wanted, {mbCancel, mbNo, mbOK}, mrCancel);
    int left = (clientWidth - rowWidth) / 2;
    HWND first = nullptr, byDefault = nullptr;
    for (int index : shown) {
        const TButtonSpec& spec = kButtons[index];
        bool isDefault = spec.Result == defaultResult && spec.Result != mrNone;
        HWND button = AddChild(dialog, L"BUTTON", spec.Caption,
                               WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), kButtonIdBase + index,
                               {left, buttonsTop, left + kButtonWidth, buttonsTop + kButtonHeight}, own.Font);
        if (!first)
            first = button;
        if (isDefault)
            byDefault = button;
        left += kButtonWidth + kButtonGap;
    }

    RECT outer{0, 0, clientWidth, buttonsTop + kButtonHeight + kMargin};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    SetWindowPos(dialog, HWND_TOP, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, width, height, 0);
    HWND focus = byDefault ? byDefault : first;
    SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(GetDlgCtrlID(focus)), 0);
    SetFocus(focus);
}

INT_PTR CALLBACK OwnDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* own = reinterpret_cast<TOwnDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        own = reinterpret_cast<TOwnDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        LayOut(dialog, *own);
        return FALSE; // the focus is set
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        if (id == IDCANCEL) { // Esc or the close box
            EndDialog(dialog, own->EscapeResult);
            return TRUE;
        }
        int index = id - kButtonIdBase;
        if (index >= 0 && index < static_cast<int>(std::size(kButtons)) && kButtons[index].Button != mbHelp) {
            EndDialog(dialog, kButtons[index].Result);
            return TRUE;
        }
        return FALSE; // Help: there is no help to show; the box stays
    }
    case WM_DESTROY:
        if (own && own->Font)
            DeleteObject(own->Font);
        return FALSE;
    }
    return FALSE;
}

TModalResult ShowOwnDialog(const TMessageBoxRequest& request, HWND owner)
{
    // An empty template: the dialog lays out its controls in pixels when it starts.
    alignas(DWORD) std::array<WORD, 16> memory{};
    auto* dialogTemplate = reinterpret_cast<DLGTEMPLATE*>(memory.data());
    dialogTemplate->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialogTemplate->dwExtendedStyle = WS_EX_DLGMODALFRAME;
    // Menu, class and title follow as three empty words, already zero.
    TOwnDialog own{&request};
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, owner, OwnDialogProc,
                                             reinterpret_cast<LPARAM>(&own));
    if (result == -1)
        throw Exception("Cannot show the message dialog: " + std::to_string(GetLastError()));
    return static_cast<TModalResult>(result);
}

// ---- file dialogs -----------------------------------------------------------------------

// "Name\0mask;mask\0...\0\0"
std::wstring FilterText(const std::vector<TFileFilter>& filters)
{
    std::wstring text;
    for (const TFileFilter& filter : filters) {
        text += Wide(filter.Name);
        text += L'\0';
        for (std::size_t i = 0; i < filter.Masks.size(); ++i)
            text += (i ? L";" : L"") + Wide(filter.Masks[i]);
        text += L'\0';
    }
    text += L'\0';
    return text;
}

DWORD FlagsFor(const TFileDialogRequest& r)
{
    struct TFlag {
        TOpenOption Option;
        DWORD Flag;
    };
    static constexpr TFlag kFlags[] = {
        {ofReadOnly, OFN_READONLY},
        {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
        {ofHideReadOnly, OFN_HIDEREADONLY},
        {ofNoChangeDir, OFN_NOCHANGEDIR},
        {ofNoValidate, OFN_NOVALIDATE},
        {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
        {ofPathMustExist, OFN_PATHMUSTEXIST},
        {ofFileMustExist, OFN_FILEMUSTEXIST},
        {ofCreatePrompt, OFN_CREATEPROMPT},
        {ofShareAware, OFN_SHAREAWARE},
        {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
        {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
        {ofNoNetworkButton, OFN_NONETWORKBUTTON},
        {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS},
        {ofEnableSizing, OFN_ENABLESIZING},
        {ofDontAddToRecent, OFN_DONTADDTORECENT},
        {ofForceShowHidden, OFN_FORCESHOWHIDDEN},
    };
    DWORD flags = OFN_EXPLORER;
    for (const TFlag& f : kFlags)
        if (r.Options.Contains(f.Option))
            flags |= f.Flag;
    return flags;
}

class TWin32Dialogs final : public TWSDialogs {
public:
    TModalResult ShowMessageBox(const TMessageBoxRequest& request) override
    {
        HWND owner = GetActiveWindow();
        TMsgDlgButtons wanted = request.Buttons.Empty() ? TMsgDlgButtons{mbOK} : request.Buttons;
        for (const TSystemSet& set : kSystemSets) {
            if (wanted - TMsgDlgButtons{mbHelp} != set.Buttons)
                continue;
            UINT flags = set.Flags | IconFlagsFor(request.Type) | (wanted.Contains(mbHelp) ? MB_HELP : 0);
            int pressed = MessageBoxW(owner, Wide(request.Text).c_str(), Wide(request.Caption).c_str(),
                                      flags | (owner ? MB_APPLMODAL : MB_TASKMODAL));
            if (pressed == 0)
                throw Exception("Cannot show the message box: " + std::to_string(GetLastError()));
            return pressed; // IDOK ... IDNO are the modal results mrOk ... mrNo
        }
        return ShowOwnDialog(request, owner);
    }

    TFileDialogResult ExecuteFileDialog(const TFileDialogRequest& r) override
    {
        std::wstring filter = FilterText(r.Filters), title = Wide(r.Title), initialDir = Wide(r.InitialDir);
        std::wstring defaultExt = Wide(r.DefaultExt.starts_with('.') ? r.DefaultExt.substr(1) : r.DefaultExt);
        std::wstring file = Wide(r.FileName);
        file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');

        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = GetActiveWindow();
        dialog.lpstrFilter = r.Filters.empty() ? nullptr : filter.c_str();
        dialog.nFilterIndex = static_cast<DWORD>(std::max(r.FilterIndex, 0));
        dialog.lpstrFile = file.data();
        dialog.nMaxFile = static_cast<DWORD>(file.size());
        dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
        dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
        dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
        dialog.Flags = FlagsFor(r);

        TFileDialogResult result;
        result.FilterIndex = r.FilterIndex;
        BOOL confirmed = r.Save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
        if (!confirmed) {
            if (DWORD error = CommDlgExtendedError())
                throw Exception("Cannot show the file dialog: error " + std::to_string(error));
            return result; // cancelled
        }
        result.Confirmed = true;
        if (r.Options.Contains(ofAllowMultiSelect) && dialog.nFileOffset > 0 && file[dialog.nFileOffset - 1] == L'\0') {
            // A folder, then the names chosen in it: the first of them.
            std::wstring folder = file.c_str();
            result.FileName = Narrow(folder + L"\\" + (file.c_str() + dialog.nFileOffset));
        } else {
            result.FileName = Narrow(file.c_str());
        }
        if (!r.Filters.empty())
            result.FilterIndex = static_cast<int>(dialog.nFilterIndex);
        return result;
    }
};

} // namespace

TWSDialogs& WSDialogs()
{
    static TWin32Dialogs dialogs;
    return dialogs;
}
