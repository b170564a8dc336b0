// Message boxes on MessageBoxW where it has the button set asked for and its Esc gives
// the result asked for, and on a dialog of the widgetset's own otherwise; file dialogs on GetOpenFileNameW and
// GetSaveFileNameW.
#include <windows.h>
#include <algorithm>
#include <array>
#include <vector>

#include <commdlg.h>

#include "platform/rtl/sysutils.h"
#include "platform/ui/win32/win32wscontrols.h"
#include "platform/ui/ws/wsdialogs.h"

namespace {

// The button sets MessageBoxW has, its buttons in the order it shows them (a Help button
// may follow), and what its Esc and close box give (mrNone: they are disabled, which the
// layer never asks for).
struct TSystemSet {
    std::array<TMsgDlgBtn, 3> order;
    int count;
    UINT flags;
    TModalResult escape;
};
constexpr TSystemSet kSystemSets[] = {
    {{mbOK}, 1, MB_OK, mrOk},
    {{mbOK, mbCancel}, 2, MB_OKCANCEL, mrCancel},
    {{mbAbort, mbRetry, mbIgnore}, 3, MB_ABORTRETRYIGNORE, mrNone},
    {{mbYes, mbNo, mbCancel}, 3, MB_YESNOCANCEL, mrCancel},
    {{mbYes, mbNo}, 2, MB_YESNO, mrNone},
    {{mbRetry, mbCancel}, 2, MB_RETRYCANCEL, mrCancel},
};
constexpr UINT kDefaultButtonFlags[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3, MB_DEFBUTTON4};

TMsgDlgButtons ButtonsOf(const TSystemSet& set)
{
    TMsgDlgButtons buttons;
    for (int i = 0; i < set.count; ++i)
        buttons.Include(set.order[static_cast<std::size_t>(i)]);
    return buttons;
}

// MB_DEFBUTTONn for the request's default button among the set's (Help comes last).
UINT DefaultButtonFlag(const TSystemSet& set, const TMessageBoxRequest& request)
{
    int index = set.count; // Help
    for (int i = 0; i < set.count; ++i)
        if (set.order[static_cast<std::size_t>(i)] == request.defaultButton)
            index = i;
    return kDefaultButtonFlags[index];
}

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

// ---- texts -----------------------------------------------------------------------------

// The desktop's message font, which MessageBoxW and the own dialog show texts in; the
// caller owns it.
HFONT CreateMessageFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// Pixels at 96 per inch in pixels at the screen's resolution.
int ScreenPixels(int pixelsAt96)
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return MulDiv(pixelsAt96, dpi > 0 ? dpi : 96, 96);
}

// The widest a line of a box's text is laid out.
int MaxTextWidth() { return ScreenPixels(420); }

// The text with a line break put into every word wider than a line: the system's boxes
// break lines between words only, and grow wider than the screen for a long file name.
std::wstring BreakLongWords(const std::wstring& text)
{
    const int maxWidth = MaxTextWidth();
    HDC dc = GetDC(nullptr);
    HFONT font = CreateMessageFont();
    HGDIOBJ previous = SelectObject(dc, font);
    std::wstring broken;
    int wordWidth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') {
            wordWidth = 0;
        } else if (c < 0xDC00 || c > 0xDFFF) { // never between the halves of a surrogate pair
            bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size();
            SIZE size{};
            GetTextExtentPoint32W(dc, &text[i], pair ? 2 : 1, &size);
            if (wordWidth > 0 && wordWidth + size.cx > maxWidth) {
                broken += L"\r\n";
                wordWidth = 0;
            }
            wordWidth += size.cx;
        }
        broken += c;
    }
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return broken;
}

// ---- the widgetset's own message dialog ----------------------------------------------

// In pixels at 96 per inch, scaled to the screen's resolution when laid out.
constexpr int kMargin = 12, kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 6, kIconRow = 44;
constexpr int kButtonIdBase = 100; // control id = kButtonIdBase + index into MsgDlgButtonSpecs

struct TOwnDialog {
    const TMessageBoxRequest* request;
    HFONT font = nullptr;
};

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
    const TMessageBoxRequest& request = *own.request;
    const int margin = ScreenPixels(kMargin), buttonWidth = ScreenPixels(kButtonWidth),
              buttonHeight = ScreenPixels(kButtonHeight), buttonGap = ScreenPixels(kButtonGap),
              iconSize = GetSystemMetrics(SM_CXICON), iconRow = ScreenPixels(kIconRow);
    own.font = CreateMessageFont();
    SetWindowTextW(dialog, Wide(request.caption).c_str());

    int textLeft = margin;
    if (int icon = IconIdFor(request.type)) {
        HWND image = AddChild(dialog, L"STATIC", L"", SS_ICON, -1,
                              {margin, margin, margin + iconSize, margin + iconSize}, own.font);
        SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, MAKEINTRESOURCEW(icon))), 0);
        textLeft += iconSize + margin;
    }
    std::wstring text = BreakLongWords(Wide(request.text));
    RECT textBounds{0, 0, MaxTextWidth(), 0};
    HDC dc = GetDC(dialog);
    HGDIOBJ previous = SelectObject(dc, own.font);
    DrawTextW(dc, text.c_str(), -1, &textBounds, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);
    AddChild(dialog, L"STATIC", text.c_str(), SS_LEFT | SS_NOPREFIX, -1,
             {textLeft, margin, textLeft + textBounds.right, margin + textBounds.bottom}, own.font);

    std::vector<int> shown; // indexes into MsgDlgButtonSpecs
    for (std::size_t i = 0; i < std::size(MsgDlgButtonSpecs); ++i)
        if (request.buttons.Contains(MsgDlgButtonSpecs[i].button))
            shown.push_back(static_cast<int>(i));
    int rowWidth = static_cast<int>(shown.size()) * (buttonWidth + buttonGap) - buttonGap;
    int clientWidth = std::max(textLeft + static_cast<int>(textBounds.right), rowWidth + margin) + margin;
    int buttonsTop = std::max(margin + static_cast<int>(textBounds.bottom), request.type == mtCustom ? 0 : iconRow) +
                     margin;
    int left = (clientWidth - rowWidth) / 2;
    HWND first = nullptr, byDefault = nullptr;
    for (int index : shown) {
        const TMsgDlgButtonSpec& spec = MsgDlgButtonSpecs[index];
        bool isDefault = spec.button == request.defaultButton;
        HWND button = AddChild(dialog, L"BUTTON", Wide(spec.caption).c_str(),
                               WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), kButtonIdBase + index,
                               {left, buttonsTop, left + buttonWidth, buttonsTop + buttonHeight}, own.font);
        if (!first)
            first = button;
        if (isDefault)
            byDefault = button;
        left += buttonWidth + buttonGap;
    }

    RECT outer{0, 0, clientWidth, buttonsTop + buttonHeight + margin};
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
            EndDialog(dialog, own->request->escapeResult);
            return TRUE;
        }
        int index = id - kButtonIdBase;
        if (index >= 0 && index < static_cast<int>(std::size(MsgDlgButtonSpecs)) &&
            MsgDlgButtonSpecs[index].button != mbHelp) {
            EndDialog(dialog, MsgDlgButtonSpecs[index].result);
            return TRUE;
        }
        return FALSE; // Help: there is no help to show; the box stays
    }
    case WM_DESTROY:
        if (own && own->font)
            DeleteObject(own->font);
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
        text += Wide(filter.name);
        text += L'\0';
        for (std::size_t i = 0; i < filter.masks.size(); ++i)
            text += (i ? L";" : L"") + Wide(filter.masks[i]);
        text += L'\0';
    }
    text += L'\0';
    return text;
}

DWORD FlagsFor(const TFileDialogRequest& r)
{
    struct TFlag {
        TOpenOption option;
        DWORD flag;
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
        if (r.options.Contains(f.option))
            flags |= f.flag;
    return flags;
}

class TWin32Dialogs final : public TWSDialogs {
public:
    TModalResult ShowMessageBox(const TMessageBoxRequest& request) override
    {
        HWND owner = GetActiveWindow();
        const TMsgDlgButtons wanted = request.buttons;
        for (const TSystemSet& set : kSystemSets) {
            // The system's box where it has the buttons and Esc does what was asked.
            if (wanted - TMsgDlgButtons{mbHelp} != ButtonsOf(set) || set.escape != request.escapeResult)
                continue;
            UINT flags = set.flags | IconFlagsFor(request.type) | (wanted.Contains(mbHelp) ? MB_HELP : 0) |
                         DefaultButtonFlag(set, request);
            int pressed = MessageBoxW(owner, BreakLongWords(Wide(request.text)).c_str(), Wide(request.caption).c_str(),
                                      flags | (owner ? MB_APPLMODAL : MB_TASKMODAL));
            if (pressed == 0)
                throw Exception("Cannot show the message box: " + std::to_string(GetLastError()));
            // Esc in a box without Cancel (MB_OK) gives IDOK on Windows, IDCANCEL under Wine.
            if (pressed == IDCANCEL && !wanted.Contains(mbCancel))
                return request.escapeResult;
            return pressed; // IDOK ... IDNO are the modal results mrOk ... mrNo
        }
        return ShowOwnDialog(request, owner);
    }

    TFileDialogResult ExecuteFileDialog(const TFileDialogRequest& r) override
    {
        std::wstring filter = FilterText(r.filters), title = Wide(r.title), initialDir = Wide(r.initialDir);
        std::wstring defaultExt = Wide(r.defaultExt.starts_with('.') ? r.defaultExt.substr(1) : r.defaultExt);
        std::wstring file = Wide(r.fileName);
        file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');

        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = GetActiveWindow();
        dialog.lpstrFilter = r.filters.empty() ? nullptr : filter.c_str();
        dialog.nFilterIndex = static_cast<DWORD>(std::max(r.filterIndex, 0));
        dialog.lpstrFile = file.data();
        dialog.nMaxFile = static_cast<DWORD>(file.size());
        dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
        dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
        dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
        dialog.Flags = FlagsFor(r);

        TFileDialogResult result;
        result.filterIndex = r.filterIndex;
        BOOL confirmed = r.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
        if (!confirmed) {
            if (DWORD error = CommDlgExtendedError())
                throw Exception("Cannot show the file dialog: error " + std::to_string(error));
            return result; // cancelled
        }
        result.confirmed = true;
        if (r.options.Contains(ofAllowMultiSelect) && dialog.nFileOffset > 0 && file[dialog.nFileOffset - 1] == L'\0') {
            // A folder, then the names chosen in it: the first of them.
            std::wstring folder = file.c_str();
            result.fileName = Narrow(folder + L"\\" + (file.c_str() + dialog.nFileOffset));
        } else {
            result.fileName = Narrow(file.c_str());
        }
        if (!r.filters.empty())
            result.filterIndex = static_cast<int>(dialog.nFilterIndex);
        return result;
    }
};

} // namespace

TWSDialogs& WSDialogs()
{
    static TWin32Dialogs dialogs;
    return dialogs;
}
