// Forms on top-level windows whose client area is the form's bounds. The window tells
// the form about its close box and about moves the user made, gives the keyboard back
// to the control that had it when the window is activated again, and is offered the
// keys pressed inside it: the message loop hands each key message to RouteDialogKey,
// which translates it for the form, as the Qt widgetset's key router does.
#include "platform/ui/win32/win32wsforms.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/ui/win32/win32application.h"
#include "platform/ui/win32/win32wscontrols.h"

namespace {

// The per-monitor resolution functions, where the system has them (Windows 10 1607 on).
struct TDpiFunctions {
    UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* AdjustWindowRectExForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
};

const TDpiFunctions& DpiFunctions()
{
    static const TDpiFunctions functions = [] {
        TDpiFunctions f;
        if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
            f.GetDpiForWindow = reinterpret_cast<decltype(f.GetDpiForWindow)>(
                reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
            f.AdjustWindowRectExForDpi = reinterpret_cast<decltype(f.AdjustWindowRectExForDpi)>(
                reinterpret_cast<void*>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
        }
        return f;
    }();
    return functions;
}

// The window's resolution: its monitor's where the program is aware of monitors, the
// system's otherwise (what a program the system scales itself is told is 96).
int WindowDpi(HWND window)
{
    if (DpiFunctions().GetDpiForWindow)
        if (UINT dpi = DpiFunctions().GetDpiForWindow(window))
            return static_cast<int>(dpi);
    HDC dc = GetDC(window);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

struct TWindowStyle {
    DWORD style, exStyle;
};

// Dialogs and fixed windows get a close box and no sizing border; every form has a
// button of its own in the task bar.
TWindowStyle WindowStyleFor(TBorderStyle border)
{
    constexpr DWORD common = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    switch (border) {
    case bsNone:
        return {common | WS_POPUP, WS_EX_APPWINDOW};
    case bsSingle:
        return {common | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                WS_EX_APPWINDOW | WS_EX_WINDOWEDGE};
    case bsDialog:
        return {common | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                WS_EX_APPWINDOW | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE};
    case bsToolWindow:
        return {common | WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE};
    case bsSizeToolWin:
        return {common | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE};
    case bsSizeable:
        break;
    }
    return {common | WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE};
}

bool Down(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// The keys the layer handles: Tab, Enter, Esc, and letters and digits with Alt.
bool ToWSKey(const MSG& msg, TWSKey& key)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    int code = static_cast<int>(msg.wParam);
    key.shift = Down(VK_SHIFT);
    key.ctrl = Down(VK_CONTROL);
    key.alt = msg.message == WM_SYSKEYDOWN ? (msg.lParam & (1 << 29)) != 0 : Down(VK_MENU);
    if (code == VK_RETURN || code == VK_ESCAPE || code == VK_TAB)
        key.key = code; // the layer's vkReturn, vkEscape and vkTab are these codes
    else if (key.alt && ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')))
        key.key = code;
    else
        return false;
    return true;
}

class TWin32Window final : public TWin32Control<TWSWindow> {
public:
    explicit TWin32Window(TWSControlEvents& events) : TWin32Control(events)
    {
        TWindowStyle style = WindowStyleFor(bsSizeable);
        Create(Win32WindowClass(), style.style, style.exStyle, nullptr);
    }

    void SetBounds(const TWSRect& r) override
    {
        bounds_ = r;
        TWSSize outer = FrameSize();
        settingBounds_ = true;
        SetWindowPos(Handle(), nullptr, r.left, r.top, outer.width, outer.height, SWP_NOZORDER | SWP_NOACTIVATE);
        settingBounds_ = false;
    }
    TWSSize FrameSize() const override
    {
        RECT outer{0, 0, bounds_.width, bounds_.height};
        auto style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE));
        auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE));
        // The frame is drawn at the window's resolution.
        if (DpiFunctions().AdjustWindowRectExForDpi)
            DpiFunctions().AdjustWindowRectExForDpi(&outer, style, FALSE, exStyle,
                                                    static_cast<UINT>(WindowDpi(Handle())));
        else
            AdjustWindowRectEx(&outer, style, FALSE, exStyle);
        return {static_cast<int>(outer.right - outer.left), static_cast<int>(outer.bottom - outer.top)};
    }
    int PixelsPerInch() const override { return WindowDpi(Handle()); }
    void SetVisible(bool visible) override { ShowWindow(Handle(), visible ? SW_SHOW : SW_HIDE); }
    void SetTabStop(bool) override {}
    void SetFocus(TWSFocusReason) override { Activate(); }
    void SetBorderStyle(TBorderStyle border) override
    {
        TWindowStyle style = WindowStyleFor(border);
        LONG_PTR visible = GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE;
        SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(style.style) | visible);
        SetWindowLongPtrW(Handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(style.exStyle));
        settingBounds_ = true; // the old window size in the new frame is no size anybody asked for
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        settingBounds_ = false;
        SetBounds(bounds_); // the same client area in the new frame
    }
    void Activate() override
    {
        SetForegroundWindow(Handle());
        SetActiveWindow(Handle());
    }
    // Sibling windows are stacked in Tab order, which is the order the system's own
    // navigation and assistive tools follow.
    void SetTabChain(const std::vector<TWSControl*>& chain) override
    {
        std::vector<std::pair<HWND, HWND>> lastInParent; // parent, its child placed last
        for (TWSControl* control : chain) {
            HWND window = HandleOf(control);
            HWND parent = GetParent(window);
            HWND after = HWND_TOP;
            auto it = std::find_if(lastInParent.begin(), lastInParent.end(),
                                   [parent](const auto& entry) { return entry.first == parent; });
            if (it != lastInParent.end()) {
                after = it->second;
                it->second = window;
            } else {
                lastInParent.emplace_back(parent, window);
            }
            SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }

    // true when the form acted on the key.
    bool DialogKey(const TWSKey& key)
    {
        bool handled = false;
        Deliver([&] { handled = events_.WSDialogKey(key); });
        return handled;
    }

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_CLOSE:
            Deliver([this] { events_.WSCloseRequested(); }); // the form decides: it hides itself
            return 0;
        case WM_ERASEBKGND:
            if (Brush()) {
                RECT client;
                GetClientRect(Handle(), &client);
                FillRect(reinterpret_cast<HDC>(wParam), &client, Brush());
                return 1;
            }
            break;
        case WM_MOVE:
        case WM_SIZE:
            if (!settingBounds_ && !IsIconic(Handle()))
                ReportBounds();
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(Handle(), focus))
                    lastFocus_ = focus;
            } else if (lastFocus_ && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_)) {
                ::SetFocus(lastFocus_);
                return 0;
            }
            break;
        case WM_SETFOCUS:
            if (lastFocus_ && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_)) {
                ::SetFocus(lastFocus_);
                return 0;
            }
            return Default(message, wParam, lParam); // the window itself: no control of the form's
        case WM_DPICHANGED: {
            // The form scales itself and its controls, then takes the place suggested.
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            TWSRect place{suggested->left, suggested->top, bounds_.width, bounds_.height};
            int dpi = HIWORD(wParam);
            Deliver([&] { events_.WSDpiChanged(dpi, place); });
            return 0;
        }
        case WM_SYSCOMMAND:
            // Alt released after an accelerator the form took would open the window menu.
            if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0)
                return 0;
            break;
        }
        return TWin32Control::Message(message, wParam, lParam);
    }

private:
    void ReportBounds()
    {
        RECT window, client;
        GetWindowRect(Handle(), &window);
        GetClientRect(Handle(), &client);
        bounds_ = {window.left, window.top, client.right, client.bottom};
        Deliver([this] { events_.WSBoundsChanged(bounds_); });
    }

    TWSRect bounds_;
    bool settingBounds_ = false;
    HWND lastFocus_ = nullptr;
};

class TWin32Forms final : public TWSForms {
public:
    std::unique_ptr<TWSWindow> CreateFormWindow(TWSControlEvents& events) override
    {
        if (!Win32Application().Initialized())
            throw Exception("A window was asked for before the application was initialised");
        return std::make_unique<TWin32Window>(events);
    }
    TWSApplication& Application() override { return Win32Application(); }
};

} // namespace

bool RouteDialogKey(const MSG& msg)
{
    TWSKey key;
    if (!ToWSKey(msg, key))
        return false;
    auto* window = dynamic_cast<TWin32Window*>(TWin32Native::FromHandle(GetAncestor(msg.hwnd, GA_ROOT)));
    return window && window->DialogKey(key);
}

TWSForms& WSForms()
{
    static TWin32Forms forms;
    return forms;
}
