#pragma once
// Shared by the Win32 widgetset's files: conversions, the window procedure every native
// runs through, and the operations every control shares.

#include <windows.h>
#include <optional>
#include <string>

#include "platform/rtl/wide_win32.h"
#include "platform/ui/ws/wscontrols.h"
#include "platform/ui/ws/wsdeliver.h"

std::wstring WindowTextOf(HWND window);

COLORREF ToColorRef(TColor color);
// A font made by CreateFontW from the layer's values; the caller owns it.
HFONT CreateNativeFont(const TWSFont& font);

// What every Win32 native is: a window whose messages pass through Message first (the
// window procedure of a standard control is kept and called for the rest), and which
// answers the notifications its parent receives on its behalf.
class TWin32Native {
public:
    virtual ~TWin32Native();
    HWND Handle() const { return handle_; }

    // The native of a window made by this widgetset, or nullptr.
    static TWin32Native* FromHandle(HWND window);

protected:
    // Makes the window hidden inside parent and routes its messages through Message.
    void Create(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent);
    virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    // A WM_COMMAND notification about this control, sent to its parent.
    virtual void Notified(WORD) {}
    // WM_CTLCOLOR* about this control: the brush to paint it with, or none for the
    // system's own colours.
    virtual std::optional<HBRUSH> Colors(HDC) { return std::nullopt; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
    WNDPROC original_ = nullptr;
};

HWND HandleOf(TWSControl* control);

// The registered class of the widgetset's own windows (forms and containers), made once.
const wchar_t* Win32WindowClass();

// The operations every control shares, for a native implementing Interface. Fill: the
// control paints its own background in Color (containers and windows); the others
// paint theirs in Color through WM_CTLCOLOR*.
template <class Interface> class TWin32Control : public Interface, public TWin32Native {
public:
    explicit TWin32Control(TWSControlEvents& events) : events_(events) {}
    ~TWin32Control() override
    {
        if (font_)
            DeleteObject(font_);
        if (brush_)
            DeleteObject(brush_);
    }

    void SetBounds(const TWSRect& r) override { MoveWindow(Handle(), r.left, r.top, r.width, r.height, TRUE); }
    void SetVisible(bool visible) override { ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE); }
    void SetEnabled(bool enabled) override { EnableWindow(Handle(), enabled); }
    void SetText(const std::string& text) override { SetWindowTextW(Handle(), Wide(text).c_str()); }
    void SetFont(const TWSFont& font) override
    {
        HFONT previous = font_;
        font_ = CreateNativeFont(font);
        textColor_ = font.color;
        SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        if (previous)
            DeleteObject(previous);
    }
    void SetColor(TColor color) override
    {
        if (color == clNone || color == clDefault)
            return;
        if (brush_)
            DeleteObject(brush_);
        backColor_ = color;
        brush_ = CreateSolidBrush(ToColorRef(color));
        InvalidateRect(Handle(), nullptr, TRUE);
    }
    void SetTabStop(bool tabStop) override
    {
        LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
        SetWindowLongPtrW(Handle(), GWL_STYLE, tabStop ? (style | WS_TABSTOP) : (style & ~LONG_PTR{WS_TABSTOP}));
    }
    void SetFocus(TWSFocusReason reason) override
    {
        if (reason != TWSFocusReason::Other) // a move from the keyboard shows the focus cues
            SendMessageW(GetAncestor(Handle(), GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        ::SetFocus(Handle());
    }
    bool Focused() const override { return GetFocus() == Handle(); }
    // Screen readers name a Win32 control by its caption, or an edit by the label placed
    // before it; a name of its own would need the accessibility COM services, which this
    // widgetset does not use.
    void SetAccessibleName(const std::string&) override {}

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GETFONT && font_) // the widgetset's own windows keep no font themselves
            return reinterpret_cast<LRESULT>(font_);
        if (message == WM_SETFOCUS) {
            LRESULT result = Default(message, wParam, lParam);
            Deliver([this] { events_.WSFocusIn(); });
            return result;
        }
        return TWin32Native::Message(message, wParam, lParam);
    }
    // Text in the font's colour on the control's own colour.
    std::optional<HBRUSH> Colors(HDC dc) override
    {
        SetTextColor(dc, ToColorRef(textColor_));
        if (!brush_)
            return std::nullopt;
        SetBkColor(dc, ToColorRef(backColor_));
        return brush_;
    }
    HFONT NativeFont() const { return font_; }
    HBRUSH Brush() const { return brush_; }

    TWSControlEvents& events_;

private:
    HFONT font_ = nullptr;
    HBRUSH brush_ = nullptr;
    TColor textColor_ = SystemColor(COLOR_WINDOWTEXT);
    TColor backColor_ = clNone;
};
