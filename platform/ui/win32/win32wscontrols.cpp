// Controls on Win32 windows: conversions between the layer's values and the system's,
// the window procedure every native shares, and plain containers.
#include "platform/ui/win32/win32wscontrols.h"

#include <cstdlib>

#include "platform/rtl/sysutils.h"
#include "platform/ui/win32/win32nativetesting.h"

// Gives every control a window and leads that window's messages back to the C++ object. Create
// stores the object's pointer in the window and swaps in WindowProc; a message then goes to the
// virtual Message and, if not dealt with there, through Default to the procedure the window had
// before. Notifications and colour requests arrive at the parent, whose Message finds the child
// with FromHandle and asks it. The destructor breaks this link before it destroys the window.
std::wstring WindowTextOf(HWND window)
{
    // The length leaves out the closing null, which GetWindowTextW also writes: for "abc" the
    // buffer holds 4, the call returns 3, and the resize drops the null. A result of 0 gives an
    // empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

COLORREF ToColorRef(TColor color)
{
    if (IsSystemColor(color))
        return GetSysColor(SystemColorIndex(color)); // the indexes are the system's COLOR_* values
    // The mask clears the top byte: 0x020000FF becomes 0x000000FF, pure red.
    return static_cast<COLORREF>(color) & 0xFFFFFF;  // 0x00BBGGRR, as COLORREF
}

HFONT CreateNativeFont(const TWSFont& font)
{
    HFONT result = CreateFontW(
        font.height, 0, 0, 0, font.style.Contains(fsBold) ? FW_BOLD : FW_NORMAL, font.style.Contains(fsItalic),
        font.style.Contains(fsUnderline), font.style.Contains(fsStrikeOut), static_cast<BYTE>(font.charset),
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Wide(font.name).c_str());
    // SetFont calls this before it replaces its font, so a throw here leaves the control with the
    // one it had.
    if (!result)
        throw Exception("Cannot create the font \"" + font.name + "\"");
    return result;
}

// ---- the shared window procedure -----------------------------------------------------

TWin32Native::~TWin32Native()
{
    if (!handle_ || !IsWindow(handle_))
        return; // gone with its parent already
    // DestroyWindow sends messages before it returns, and by now the derived parts of the object
    // are gone, so the window must no longer reach Message.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    DestroyWindow(handle_);
}

TWin32Native* TWin32Native::FromHandle(HWND window)
{
    // Other windows may keep values of their own in GWLP_USERDATA; only WindowProc as the
    // procedure shows that the slot holds a TWin32Native.
    if (!window || GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&WindowProc))
        return nullptr;
    return reinterpret_cast<TWin32Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void TWin32Native::Create(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent)
{
    // Messages sent during creation go to the class's own procedure, so Message does not see
    // WM_CREATE. The size stays zero until SetBounds.
    handle_ = CreateWindowExW(exStyle, className, L"", style & ~DWORD{WS_VISIBLE}, 0, 0, 0, 0, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!handle_)
        throw Exception("Cannot create a window: " + std::to_string(GetLastError()));
    // The pointer goes in before the procedure, so WindowProc finds it from its first message on.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc)));
}

LRESULT TWin32Native::Default(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The stored procedure may be a system handle and not a plain address, so it is called through
    // CallWindowProcW.
    return CallWindowProcW(original_, handle_, message, wParam, lParam);
}

LRESULT TWin32Native::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // lParam is 0 for menus and accelerators; FromHandle then gives nullptr and the message
        // goes on to Default.
        if (TWin32Native* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
            child->Notified(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        // Colors gives no brush until SetColor has made one; the system's default then applies.
        if (TWin32Native* child = FromHandle(reinterpret_cast<HWND>(lParam)))
            if (std::optional<HBRUSH> brush = child->Colors(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(*brush);
        break;
    }
    return Default(message, wParam, lParam);
}

LRESULT CALLBACK TWin32Native::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* native = reinterpret_cast<TWin32Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!native)
        return DefWindowProcW(window, message, wParam, lParam);
    return native->Message(message, wParam, lParam);
}

HWND HandleOf(TWSControl* control)
{
    // The two are separate bases of TWin32Control, so the cast crosses between them at run time; a
    // null control gives nullptr.
    auto* native = dynamic_cast<TWin32Native*>(control);
    return native ? native->Handle() : nullptr;
}

const wchar_t* Win32WindowClass()
{
    // Runs at the first call only; if it throws, the next call tries again.
    static const wchar_t* name = [] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW; // each native routes its own messages
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        // The program's icon, where the executable has one.
        windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                                          LR_DEFAULTCOLOR));
        windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                            GetSystemMetrics(SM_CXSMICON),
                                                            GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        windowClass.lpszClassName = L"OrdinexWindow";
        if (!RegisterClassExW(&windowClass))
            throw Exception("Cannot register the window class: " + std::to_string(GetLastError()));
        // The name is a string literal, so the pointer stays valid after windowClass is gone.
        return windowClass.lpszClassName;
    }();
    return name;
}

namespace {

// A plain child window that paints its background in its colour.
class TWin32Container final : public TWin32Control<TWSControl> {
public:
    TWin32Container(TWSControl* parent, TWSControlEvents& events) : TWin32Control(events)
    {
        // WS_EX_CONTROLPARENT lets Tab navigation enter the container's children, and
        // WS_CLIPCHILDREN keeps the background fill off them.
        Create(Win32WindowClass(), WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, HandleOf(parent));
    }
    void SetText(const std::string&) override {} // a container shows no text

protected:
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The class has no background brush, so without a colour set nothing is erased. Returning
        // 1 tells the system the background is done.
        if (message == WM_ERASEBKGND && Brush()) {
            RECT client;
            GetClientRect(Handle(), &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, Brush());
            return 1;
        }
        return TWin32Control::Message(message, wParam, lParam);
    }
};

class TWin32Controls final : public TWSControls {
public:
    // The caller owns the container, which keeps a reference to events, so events must outlive it.
    std::unique_ptr<TWSControl> CreateContainer(TWSControl* parent, TWSControlEvents& events) override
    {
        return std::make_unique<TWin32Container>(parent, events);
    }
};

} // namespace

TWSControls& WSControls()
{
    static TWin32Controls controls;
    return controls;
}

HWND NativeWindowForTesting(TWSControl* native) { return HandleOf(native); }
