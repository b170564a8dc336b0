// The window tests' access to the natives on Win32: keys and clicks posted to the
// window that has them, as the system queues input, and delivered through the
// application's own message handling; the state read back from the windows.
#include "tests/support/nativetest.h"

#include <windows.h>
#include <cstring>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/wide_win32.h"
#include "platform/ui/application.h"
#include "platform/ui/win32/win32nativetesting.h"

namespace {

HWND Window(TControl* control) { return NativeWindowForTesting(control->GetHandle()); }

// GetFocus sees only the calling thread's windows, so this must run on the thread that owns them.
// Without a focus it records a failure that does not end the test, and callers have to check for
// null.
HWND FocusTarget()
{
    HWND target = GetFocus();
    if (!target)
        ADD_FAILURE() << "no window has the focus";
    return target;
}

// The modifier keys as the thread's keyboard state says, while a key is delivered.
class TModifiers {
public:
    // Saves the whole key table, then sets the three modifiers both ways: one not in the shift
    // state is cleared even if it was down before.
    explicit TModifiers(TShiftState shift)
    {
        GetKeyboardState(saved_);
        BYTE state[256];
        std::copy(std::begin(saved_), std::end(saved_), state);
        Set(state, VK_SHIFT, shift.Contains(ssShift));
        Set(state, VK_CONTROL, shift.Contains(ssCtrl));
        Set(state, VK_MENU, shift.Contains(ssAlt));
        SetKeyboardState(state);
    }
    ~TModifiers() { SetKeyboardState(saved_); }

private:
    // The high bit of a key's byte means that it is down.
    static void Set(BYTE* state, int key, bool down) { state[key] = down ? 0x80 : 0; }
    BYTE saved_[256];
};

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::string TextOf(HWND window)
{
    // The extra character is room for the terminator that GetWindowTextW writes. The second resize
    // cuts the string to the count copied: "Open" gets a buffer of 5 and ends with length 4.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

// Called for each top-level window of the thread. TRUE goes on to the next one; FALSE stops at the
// first match, which is stored through the pointer passed in result.
BOOL CALLBACK FindDialog(HWND window, LPARAM result)
{
    // A dialog that has a modal box of its own open is disabled meanwhile: the box is the one.
    if (!IsWindowVisible(window) || !IsWindowEnabled(window) || ClassOf(window) != L"#32770")
        return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

// The thread's shown dialog-class window ("#32770": message boxes, task dialogs).
HWND ShownDialog()
{
    HWND found = nullptr;
    // The return value is of no use here, as it is also FALSE when the callback stops early; found
    // alone tells whether there was a match.
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A timer callback gets no pointer to its caller's data, only the timer's id, so the functions are
// looked up here by id. An entry lives from StartTimer to StopTimer.
std::map<UINT_PTR, std::function<void()>>& Timers()
{
    static std::map<UINT_PTR, std::function<void()>> timers;
    return timers;
}

void CALLBACK TimerTick(HWND, UINT, UINT_PTR id, DWORD)
{
    auto it = Timers().find(id);
    // A tick whose entry has been erased is dropped.
    if (it != Timers().end()) {
        std::function<void()> tick = it->second; // the tick may end its own timer
        tick();
    }
}

UINT_PTR StartTimer(unsigned milliseconds, std::function<void()> tick)
{
    // With no window the system chooses a new id, which serves as the map's key. The tick is
    // dispatched from this thread's message loop, so it cannot run before its function is stored
    // below.
    UINT_PTR id = SetTimer(nullptr, 0, milliseconds, TimerTick);
    if (!id)
        ADD_FAILURE() << "no timer: " << GetLastError();
    Timers()[id] = std::move(tick);
    return id;
}

void StopTimer(UINT_PTR id)
{
    KillTimer(nullptr, id);
    // KillTimer leaves a WM_TIMER that is already queued; with the entry gone, TimerTick ignores
    // it. Erasing also destroys the stored function, which is why a running tick works on a copy.
    Timers().erase(id);
}

} // namespace

void PrepareNativeTesting() {}

void PressKey(int key, TShiftState shift)
{
    HWND target = FocusTarget();
    if (!target)
        return;
    // Both Enter keys share VK_RETURN; the keypad's is told apart by the extended-key bit of the
    // message.
    bool extended = key == kKeypadEnter;
    WPARAM code = static_cast<WPARAM>(extended ? VK_RETURN : key);
    // Must live until ProcessEvents returns: the posted messages are handled there, and the
    // modifiers are read from the keyboard state at that time.
    TModifiers modifiers(shift);
    bool alt = shift.Contains(ssAlt);
    UINT scan = MapVirtualKeyW(static_cast<UINT>(code), 0 /* MAPVK_VK_TO_VSC */);
    // Bit 0 is a repeat count of one, the scan code starts at bit 16, bit 24 marks an extended key
    // and bit 29 says Alt is down. With scan code 0x1C, Enter gives 0x001C0001 and keypad Enter
    // 0x011C0001.
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (extended ? 1 << 24 : 0) | (alt ? 1 << 29 : 0);
    // A release also sets bit 30, the key was down before, and bit 31, it is going up: 0x001C0001
    // becomes 0xC01C0001.
    LPARAM up = down | (1 << 30) | static_cast<LPARAM>(1u << 31);
    // With Alt down the system sends the SYSKEY messages, from which accelerators are made. Press
    // and release are both posted before either is handled, so the release goes to the same window
    // even if the press moves the focus.
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, code, down);
    PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, code, up);
    ProcessEvents();
}

void TypeText(const std::string& text)
{
    HWND target = FocusTarget();
    if (!target)
        return;
    // Posts the characters themselves, one message per UTF-16 unit, with no key-down or key-up
    // around them.
    for (wchar_t c : Wide(text))
        PostMessageW(target, WM_CHAR, c, 1);
    ProcessEvents();
}

void PasteText(const std::string& text)
{
    HWND target = FocusTarget();
    if (!target)
        return;
    std::wstring wide = Wide(text);
    // The clipboard takes movable memory only, and CF_UNICODETEXT must end in a null character,
    // hence the one extra.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    if (!OpenClipboard(target)) {
        // The block still belongs to this function here; it passes to the system only through
        // SetClipboardData.
        GlobalFree(block);
        ADD_FAILURE() << "the clipboard cannot be opened";
        return;
    }
    // Drops the old contents and makes the target's window the clipboard's owner, which has to
    // come before new data is set.
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, block); // the system's now
    CloseClipboard();
    SendMessageW(target, WM_PASTE, 0, 0); // what the edit's Ctrl+V sends itself
    ProcessEvents();
}

std::vector<TWinControl*> NativeChildOrder(TWinControl* parent)
{
    std::vector<TWinControl*> order;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the list runs from top
    // to bottom. Windows that match none of the parent's windowed controls are skipped.
    for (HWND w = GetWindow(Window(parent), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i)); child && Window(child) == w)
                order.push_back(child);
    return order;
}

void ReplaceFocusedText(const std::string& text)
{
    if (HWND target = FocusTarget())
        SendMessageW(target, EM_SETSEL, 0, -1); // as a double click or Ctrl+A would select it
    TypeText(text);
}

void ClickOn(TControl* control)
{
    HWND window = Window(control);
    RECT client;
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so half of right and bottom is the middle: 75 by 25 gives
    // 37,12.
    LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
    // Posted to the window itself, so neither the real cursor nor a window lying over the control
    // affects where the click goes.
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(window, WM_LBUTTONUP, 0, middle);
    ProcessEvents();
}

void ProcessEvents() { Application->ProcessMessages(); }

bool ActivateAndWait(TCustomForm* form)
{
    HWND window = Window(form);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    // Tries for up to five seconds, handling messages each time, since activation may take effect
    // only after some have been processed.
    for (DWORD end = GetTickCount() + 5000; GetTickCount() < end; Sleep(5)) {
        ProcessEvents();
        if (GetActiveWindow() == window)
            return true;
    }
    return false;
}

TWinControl* NativeFocusedControl(TCustomForm* form)
{
    HWND focused = GetFocus();
    // HandleAllocated comes first, so that GetHandle is called only on controls that already have
    // a handle.
    for (TWinControl* control : form->TabSequence())
        if (control->HandleAllocated() && Window(control) == focused)
            return control;
    return nullptr;
}

TWSRect NativeBounds(TControl* control)
{
    HWND window = Window(control);
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // A window without WS_CHILD is a form: its place comes from the outer frame, its size from the
    // client area. A frame at 100,80 around a client area of 300 by 200 gives 100, 80, 300, 200.
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD))
        return {outer.left, outer.top, client.right, client.bottom};
    // Takes the rectangle as two points and moves both corners from screen coordinates to the
    // parent's client area.
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&outer), 2);
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

TWSRect NativeOuterBounds(TCustomForm* form)
{
    RECT outer;
    GetWindowRect(Window(form), &outer);
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

bool NativeVisible(TControl* control) { return IsWindowVisible(Window(control)); }

std::string NativeText(TControl* control) { return TextOf(Window(control)); }

std::string NativeShownText(TControl* control)
{
    HWND window = Window(control);
    std::string text = TextOf(window);
    // Buttons, edits and windows return their text as it is; only a label's marks are resolved.
    if (ClassOf(window) != L"Static")
        return text;
    std::string shown; // a label draws "&N" as an underlined N
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the mark and takes the next character whatever it is, so "A && B" becomes "A & B".
        // A single mark at the very end has nothing after it and is kept.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

bool NativeIsChildOf(TControl* control, TWinControl* parent) { return GetParent(Window(control)) == Window(parent); }

bool NativeIsDefaultButton(TButton* button)
{
    // The button type is a number held in the low bits, not a flag, so it is masked out and
    // compared whole.
    return (GetWindowLongPtrW(Window(button), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

TWSSize NativeTextExtent(TLabel* label)
{
    HWND window = Window(label);
    std::wstring text = Wide(TextOf(window));
    HDC dc = GetDC(window);
    // A fresh device context has the system's default font, so the label's own must be selected
    // before measuring. The previous font goes back before the context is released.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only computes the rectangle and draws nothing. Prefix handling is left on, so
    // the accelerator mark adds no width.
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_LEFT | DT_EXPANDTABS);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return {static_cast<int>(r.right), static_cast<int>(r.bottom)};
}

TDrawnFont NativeFont(TControl* control)
{
    HWND window = Window(control);
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    // Height less internal leading is the character height, which a negative font height asks for:
    // 13 less 2 gives the 11 of a height of -11.
    return {Narrow(face), static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading)};
}

// Wine measures its Tahoma about 7 % wider than it draws it (GetTextExtentPoint32W says
// 539 pixels for the instruction that it draws in 503, the template's width), so labels
// sized to their measured text come out that much wider.
int LabelWidthSlack(int designedWidth) { return designedWidth / 10 + 2; }

// Both are TrueType faces here, drawn at the character height asked for.
int PixelsDrawnForHeight11(const std::string&) { return 11; }

TNativeFrame NativeFrame(TCustomForm* form)
{
    LONG_PTR style = GetWindowLongPtrW(Window(form), GWL_STYLE);
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so it is compared whole; a test for
    // nonzero would take a plain border for a caption.
    return {(style & WS_SYSMENU) != 0 && (style & WS_CAPTION) == WS_CAPTION, (style & WS_MINIMIZEBOX) != 0,
            (style & WS_MAXIMIZEBOX) != 0, (style & WS_THICKFRAME) != 0};
}

void ResizeAsTheUser(TCustomForm* form, int clientWidth, int clientHeight)
{
    HWND window = Window(form);
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    if (style & WS_THICKFRAME) { // only a sizing border lets the user resize the window
        RECT outer{0, 0, clientWidth, clientHeight};
        // Grows the client rectangle to the outer one, where left and top turn negative. With
        // 8-pixel borders and a 23-pixel caption, 300 by 200 becomes -8, -31, 308, 208, which is
        // 316 by 239.
        AdjustWindowRectEx(&outer, style, FALSE, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ProcessEvents();
}

// Sent, not posted, so the window has dealt with the command when this returns.
void PressCloseBox(TCustomForm* form) { SendMessageW(Window(form), WM_SYSCOMMAND, SC_CLOSE, 0); }

struct TTicker::TImpl {
    UINT_PTR timer = 0;
};

TTicker::TTicker(std::function<void()> tick) : impl_(std::make_unique<TImpl>())
{
    impl_->timer = StartTimer(5, std::move(tick));
}

// The function sits in the shared map, not in TImpl, so the timer has to be stopped here or it
// would go on ticking.
TTicker::~TTicker() { StopTimer(impl_->timer); }

void CallFromEventLoop(std::function<void()> call)
{
    // The id is known only once StartTimer returns, but the function needs it to stop itself. The
    // shared cell is captured first and filled before a message loop can run the tick.
    auto id = std::make_shared<UINT_PTR>(0);
    *id = StartTimer(0, [id, call = std::move(call)] {
        StopTimer(*id); // once; the function goes with the timer, so keep what runs
        std::function<void()> run = call;
        run();
    });
}

struct TLoopWatchdog::TImpl {
    UINT_PTR timer = 0;
    bool fired = false;
};

TLoopWatchdog::TLoopWatchdog(int milliseconds) : impl_(std::make_unique<TImpl>())
{
    // The destructor stops the timer, so the raw pointer is not used after TImpl is gone. Such
    // timers repeat; stopping it at the first tick posts the quit message just once.
    impl_->timer = StartTimer(static_cast<unsigned>(milliseconds), [impl = impl_.get()] {
        impl->fired = true;
        StopTimer(impl->timer);
        PostQuitMessage(1);
    });
}

TLoopWatchdog::~TLoopWatchdog() { StopTimer(impl_->timer); }

bool TLoopWatchdog::Fired() const { return impl_->fired; }

std::optional<TModalWindow> ActiveModalWindow()
{
    HWND dialog = ShownDialog();
    if (!dialog)
        return std::nullopt;
    // An OK button among the dialog's direct children is what marks it as a task dialog here.
    TModalWindow shown{GetDlgItem(dialog, IDOK) != nullptr, TextOf(dialog), ""};
    // The dialog's texts, in their order; the captions of buttons are not among them.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) != L"Static" && ClassOf(child) != L"STATIC")
            continue;
        std::string text = TextOf(child);
        // Empty statics, such as icons without text, add nothing; the others are joined by line
        // breaks, so "A" and "B" give "A\nB".
        if (!text.empty())
            shown.Content += (shown.Content.empty() ? "" : "\n") + text;
    }
    return shown;
}

void CancelActiveModalWindow()
{
    // Posted, so this returns before the dialog acts on it and can be called from a tick inside
    // the dialog's own loop.
    if (HWND dialog = ShownDialog())
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void PressKeyInActiveModalWindow(int key)
{
    HWND dialog = ShownDialog();
    if (!dialog)
        return;
    HWND focus = GetFocus();
    // Focus outside the dialog, or on the dialog itself, sends the key to the dialog window.
    HWND target = focus && IsChild(dialog, focus) ? focus : dialog;
    auto code = static_cast<WPARAM>(key == vkEscape ? VK_ESCAPE : VK_RETURN);
    LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(code), 0)) << 16);
    // Events are not processed here; the messages wait for the modal loop that is already running.
    PostMessageW(target, WM_KEYDOWN, code, down);
    PostMessageW(target, WM_KEYUP, code, down | (1 << 30) | static_cast<LPARAM>(1u << 31));
}

TWSRect ActiveModalWindowBounds()
{
    HWND dialog = ShownDialog();
    RECT r{};
    if (dialog)
        GetWindowRect(dialog, &r);
    // With no dialog shown the rectangle is still zeroed, so all four values are 0.
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void CloseActiveModalWindow()
{
    HWND dialog = ShownDialog();
    if (!dialog)
        return;
    // The OK button's command is posted as a click on it would send it; a dialog without one gets
    // WM_CLOSE.
    if (HWND ok = GetDlgItem(dialog, IDOK))
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    else
        PostMessageW(dialog, WM_CLOSE, 0, 0);
}
