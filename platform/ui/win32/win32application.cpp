// The message loop. Keys pressed in a form's window go to the form first (RouteDialogKey,
// win32wsforms.cpp); the system's dialog manager (IsDialogMessageW) is not used, so
// nothing acts on a key twice.
#include "platform/ui/win32/win32application.h"

#include <filesystem>

#include "platform/ui/win32/win32wscontrols.h"
#include "platform/ui/win32/win32wsforms.h"

namespace {

// Takes messages off the thread's queue, in Run's blocking loop or in ProcessMessages' draining
// one, and hands them to Dispatch, where a key that RouteDialogKey claims is neither translated
// nor dispatched. Run returns at once unless Initialize came first, and Quit posts its message
// only while Run is active. The screen's work area and the program's name come from here too.
void Dispatch(const MSG& msg)
{
    if (RouteDialogKey(msg))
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
        // Comes before the flag is set: if registering the class throws, the application still
        // counts as uninitialized.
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
        // GetMessageW returns 0 for WM_QUIT and -1 on an error; comparing with > 0 ends the loop
        // on both, where a plain truth test would dispatch after an error.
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
                // PM_REMOVE has already taken the message off the queue, so it is posted again
                // with its exit code; otherwise Run would keep waiting. Returning at once stops
                // this loop from fetching it again endlessly.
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
        // The system gives edges, the layer wants a size: top 40 and bottom 1080 become a height
        // of 1040.
        return {area.left, area.top, area.right - area.left, area.bottom - area.top};
    }
    std::string ProgramName() const override
    {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
            // A length equal to the buffer size means the path was cut off, so the buffer doubles,
            // 260 to 520 and so on, until it fits.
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
