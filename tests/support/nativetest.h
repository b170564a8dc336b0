#pragma once
// What the window tests do to the native windows and read back from them, on the
// widgetset the tests are built with (nativetest_qt.cpp, nativetest_win32.cpp): keys and
// clicks delivered the way the toolkit delivers them, and the state the natives show.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

// Set-up before the application starts (the toolkit's platform for the tests).
void PrepareNativeTesting();

// Presses and releases a key where the toolkit's keyboard focus is: vkTab, vkReturn,
// kKeypadEnter, vkEscape, kEndKey, or 'A'..'Z' (with ssAlt: an accelerator; with ssCtrl:
// a shortcut).
constexpr int kKeypadEnter = 0x10000 | vkReturn;
constexpr int kEndKey = 35; // the virtual key code of End
void PressKey(int key, TShiftState shift = {});
// Types the text where the keyboard focus is, as single key strokes.
void TypeText(const std::string& text);
// Replaces the text of the edit that has the focus, by selecting it all and typing.
void ReplaceFocusedText(const std::string& text);
// Puts the text on the system's clipboard and pastes it where the keyboard focus is, as
// Ctrl+V does (on Win32 the WM_PASTE that the edit sends itself for it).
void PasteText(const std::string& text);
// A left click in the middle of the control's native.
void ClickOn(TControl* control);
// Delivers what is pending in the event queue.
void ProcessEvents();

// Activates the form's window and waits until it is active; false when it never was.
bool ActivateAndWait(TCustomForm* form);
// The form's windowed control whose native has the toolkit's keyboard focus, or nullptr.
TWinControl* NativeFocusedControl(TCustomForm* form);

// The native's bounds: within its parent's client area, or for a form the window's
// place with the client area's size.
TWSRect NativeBounds(TControl* control);
// What a person sees of the form's window on the screen: the outer frame where the
// toolkit draws one (Win32), the client area where a window manager would add it (Qt,
// with no window manager on the test platforms).
TWSRect NativeOuterBounds(TCustomForm* form);
bool NativeVisible(TControl* control);
// A window's caption or an edit's text, as the native shows it.
std::string NativeText(TControl* control);
// The text as the native shows it: a label's caption as read by the eye, its accelerator
// mark not drawn ("&Open" shows "Open", "&&" an ampersand); a button's caption as given;
// an edit's text; a window's caption.
std::string NativeShownText(TControl* control);
// The parent's windowed children in the toolkit's own order of them, which assistive
// tools follow: the stacking of sibling windows (Win32), the order of a widget's
// children (Qt).
std::vector<TWinControl*> NativeChildOrder(TWinControl* parent);
// Whether the control's native sits directly in the parent's native.
bool NativeIsChildOf(TControl* control, TWinControl* parent);
// Whether the button is drawn as its window's default button.
bool NativeIsDefaultButton(TButton* button);
// The size the toolkit says the label's caption needs.
TWSSize NativeTextExtent(TLabel* label);
// The family and pixel height of the font the native draws with.
struct TDrawnFont {
    std::string Family;
    int Pixels = 0;
};
TDrawnFont NativeFont(TControl* control);
// How much wider than designed a label of the template's Tahoma may measure here.
int LabelWidthSlack(int designedWidth);
// The pixel height the toolkit draws a font of the family with for a height of -11.
int PixelsDrawnForHeight11(const std::string& family);

// The boxes of a form's window frame, and whether the user can resize it.
struct TNativeFrame {
    bool CloseBox = false, MinimizeBox = false, MaximizeBox = false, Resizable = false;
};
TNativeFrame NativeFrame(TCustomForm* form);
// Resizes the form's window as the user would, by its frame, then delivers the events.
void ResizeAsTheUser(TCustomForm* form, int clientWidth, int clientHeight);
// Closes the form's window as its close box does.
void PressCloseBox(TCustomForm* form);

// Calls tick from the event loop every few milliseconds while it lives, modal loops
// included.
class TTicker {
public:
    explicit TTicker(std::function<void()> tick);
    ~TTicker();
    TTicker(const TTicker&) = delete;
    TTicker& operator=(const TTicker&) = delete;

    struct TImpl;

private:
    std::unique_ptr<TImpl> impl_;
};
// Calls call once from the event loop, as soon as it runs.
void CallFromEventLoop(std::function<void()> call);
// Ends a running Application->Run() with a failure after the time, so that a test that
// never ends the loop fails instead of hanging; disarmed when it goes.
class TLoopWatchdog {
public:
    explicit TLoopWatchdog(int milliseconds);
    ~TLoopWatchdog();
    TLoopWatchdog(const TLoopWatchdog&) = delete;
    TLoopWatchdog& operator=(const TLoopWatchdog&) = delete;
    // Whether the time ran out.
    bool Fired() const;

    struct TImpl;

private:
    std::unique_ptr<TImpl> impl_;
};

// A modal window that the toolkit shows, as the tests see it: a task dialog (Title and
// its Content) or anything else (Content then names the kind of window).
struct TModalWindow {
    bool TaskDialog = false;
    std::string Title, Content;
};
// The modal window shown now, if any.
std::optional<TModalWindow> ActiveModalWindow();
// Closes it: with its OK button when it is a task dialog, otherwise as it can be.
void CloseActiveModalWindow();
// Cancels it, as its Cancel button or Esc does.
void CancelActiveModalWindow();
// Presses and releases vkReturn or vkEscape where the modal window's keyboard focus is.
void PressKeyInActiveModalWindow(int key);
// The outer bounds of the modal window shown now, on the screen.
TWSRect ActiveModalWindowBounds();
