// Labels, push buttons and one-line edits on the system's STATIC, BUTTON and EDIT classes.
// The system draws a caption's "&N" as an underlined N and "&&" as one ampersand, as the
// layer's captions mean them; the form handles the accelerators itself.
#include <windows.h>
#include <algorithm>
#include <string>

#include <shellapi.h>

#include "platform/ui/win32/win32wscontrols.h"
#include "platform/ui/ws/wsstdctrls.h"

namespace {

class TWin32Label final : public TWin32Control<TWSLabel> {
public:
    TWin32Label(TWSControl* parent, TWSControlEvents& events) : TWin32Control(events)
    {
        Create(L"STATIC", WS_CHILD | SS_LEFT, 0, HandleOf(parent));
    }
    void SetTabStop(bool) override {} // labels never take the focus
    TWSSize TextSize() const override
    {
        std::wstring text = WindowTextOf(Handle());
        HDC dc = GetDC(Handle());
        HGDIOBJ previous = SelectObject(dc, NativeFont() ? NativeFont() : GetStockObject(DEFAULT_GUI_FONT));
        RECT bounds{0, 0, 0, 0};
        // An empty caption is one line high.
        DrawTextW(dc, text.empty() ? L" " : text.c_str(), -1, &bounds, DT_CALCRECT | DT_LEFT | DT_EXPANDTABS);
        SelectObject(dc, previous);
        ReleaseDC(Handle(), dc);
        return {text.empty() ? 0 : static_cast<int>(bounds.right - bounds.left),
                static_cast<int>(bounds.bottom - bounds.top)};
    }

protected:
    // The parent's colour shows through the text.
    std::optional<HBRUSH> Colors(HDC dc) override
    {
        std::optional<HBRUSH> brush = TWin32Control::Colors(dc);
        SetBkMode(dc, TRANSPARENT);
        return brush;
    }
};

class TWin32Button final : public TWin32Control<TWSButton> {
public:
    TWin32Button(TWSControl* parent, TWSControlEvents& events) : TWin32Control(events)
    {
        Create(L"BUTTON", WS_CHILD | BS_PUSHBUTTON, 0, HandleOf(parent));
    }
    void SetColor(TColor) override {} // buttons keep the desktop's face
    void SetDefault(bool isDefault) override
    {
        SendMessageW(Handle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }

protected:
    void Notified(WORD code) override
    {
        if (code == BN_CLICKED)
            Deliver([this] { events_.WSClicked(); });
    }
};

class TWin32Edit final : public TWin32Control<TWSEdit> {
public:
    TWin32Edit(TWSControl* parent, TWSControlEvents& events) : TWin32Control(events)
    {
        Create(L"EDIT", WS_CHILD | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, HandleOf(parent));
    }
    void SetText(const std::string& text) override
    {
        std::wstring value = Wide(text);
        if (WindowTextOf(Handle()) == value) // setting it again would move the caret
            return;
        settingText_ = true; // EN_CHANGE reports what the user changed, not this
        SetWindowTextW(Handle(), value.c_str());
        settingText_ = false;
        // The caret goes to the end, where typing on continues the text.
        auto end = static_cast<LPARAM>(value.size());
        SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(end), end);
    }
    void SetReadOnly(bool readOnly) override { SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0); }
    void SelectAll() override { SendMessageW(Handle(), EM_SETSEL, 0, -1); }

protected:
    // One file dropped from the shell is reported by its path; several, or a drop on a
    // read-only edit, are refused.
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PASTE) {
            Paste();
            return 0;
        }
        if (message != WM_DROPFILES)
            return TWin32Control::Message(message, wParam, lParam);
        auto drop = reinterpret_cast<HDROP>(wParam);
        bool readOnly = (GetWindowLongPtrW(Handle(), GWL_STYLE) & ES_READONLY) != 0;
        if (!readOnly && DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
            std::wstring path(static_cast<std::size_t>(DragQueryFileW(drop, 0, nullptr, 0)) + 1, L'\0');
            path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
            std::string name = Narrow(path);
            Deliver([&] { events_.WSFileDropped(name); });
        }
        DragFinish(drop);
        return 0;
    }
    void Notified(WORD code) override
    {
        if (code == EN_CHANGE && !settingText_)
            Deliver([this] { events_.WSTextEdited(Narrow(WindowTextOf(Handle()))); });
    }

private:
    // The first line of the clipboard's text replaces the selection, as one change that
    // Undo takes back; a one-line field holds no line break.
    void Paste()
    {
        if ((GetWindowLongPtrW(Handle(), GWL_STYLE) & ES_READONLY) || !OpenClipboard(Handle()))
            return;
        std::wstring text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        CloseClipboard();
        text.resize(std::min(text.size(), text.find_first_of(L"\r\n")));
        SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }

    bool settingText_ = false;
};

class TWin32StdCtrls final : public TWSStdCtrls {
public:
    std::unique_ptr<TWSLabel> CreateLabel(TWSControl* parent, TWSControlEvents& events) override
    {
        return std::make_unique<TWin32Label>(parent, events);
    }
    std::unique_ptr<TWSButton> CreateButton(TWSControl* parent, TWSControlEvents& events) override
    {
        return std::make_unique<TWin32Button>(parent, events);
    }
    std::unique_ptr<TWSEdit> CreateEdit(TWSControl* parent, TWSControlEvents& events) override
    {
        return std::make_unique<TWin32Edit>(parent, events);
    }
};

} // namespace

TWSStdCtrls& WSStdCtrls()
{
    static TWin32StdCtrls stdctrls;
    return stdctrls;
}
