// The message loop. Keys pressed in a form's window go to the form before the focused
// control sees them, because Tab order, the default and cancel buttons and accelerators
// are the layer's own; the system's dialog manager (IsDialogMessageW) is not used, so
// nothing acts on a key twice.
#include "platform/ui/win32/win32application.h"

#include "platform/ui/win32/win32wscontrols.h"

#include <filesystem>

namespace {

bool Down(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// The keys the layer handles: Tab, Enter, Esc, and letters and digits with Alt.
bool ToWSKey(const MSG& msg, TWSKey& key)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    int code = static_cast<int>(msg.wParam);
    key.Shift = Down(VK_SHIFT);
    key.Ctrl = Down(VK_CONTROL);
    key.Alt = msg.message == WM_SYSKEYDOWN ? (msg.lParam & (1 << 29)) != 0 : Down(VK_MENU);
    if (code == VK_RETURN || code == VK_ESCAPE || code == VK_TAB)
        key.Key = code; // the layer's vkReturn, vkEscape and vkTab are these codes
    else if (key.Alt && ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')))
        key.Key = code;
    else
        return false;
    return true;
}

// Hands a key to the form it was pressed in; true when the form acted on it.
bool RouteKey(const MSG& msg)
{
    TWSKey key;
    if (!ToWSKey(msg, key))
        return false;
    TWin32KeyTarget* target = KeyTargetOf(GetAncestor(msg.hwnd, GA_ROOT));
    return target && target->DialogKey(key);
}

void Dispatch(const MSG& msg)
{
    if (RouteKey(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

class TWin32Application final : public TWSApplication {
public:
    void Initialize() override
    {
        if (initialized_)
            return;
        Win32WindowClass();
        initialized_ = true;
    }
    bool Initialized() const override { return initialized_; }
    void Finalize() override { initialized_ = false; }
    void Run() override
    {
        if (!initialized_)
            return;
        running_ = true;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            Dispatch(msg);
        running_ = false;
    }
    void Quit() override
    {
        if (running_)
            PostQuitMessage(0);
    }
    void ProcessMessages() override
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) { // meant for Run
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            Dispatch(msg);
        }
    }
    TWSRect WorkArea() const override
    {
        RECT area{};
        if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
            return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return {area.left, area.top, area.right - area.left, area.bottom - area.top};
    }
    std::string ProgramName() const override
    {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            if (length < path.size()) {
                path.resize(length);
                break;
            }
            path.resize(path.size() * 2);
        }
        return Narrow(std::filesystem::path(path).stem().wstring());
    }

private:
    bool initialized_ = false;
    bool running_ = false;
};

} // namespace

TWSApplication& Win32Application()
{
    static TWin32Application application;
    return application;
}
