#pragma once
// The widgetset seam of controls: the native widget a control hands its state to, and
// what the native widget reports back. A widgetset implements every operation and
// defines WSControls() once (qt/qtwscontrols.cpp, win32/win32wscontrols.cpp); the build's
// file lists pick the widgetset.

#include <memory>
#include <string>

#include "platform/ui/ws/wsvalues.h"

// What a native widget reports to its control. Called from the widgetset's event
// dispatch: an implementation handles its own errors, as nothing may cross the event loop.
class TWSControlEvents {
public:
    virtual void WSFocusIn() = 0;
    // The window manager or the user moved or resized a window.
    virtual void WSBoundsChanged(const TWSRect& bounds) = 0;
    virtual void WSClicked() = 0;
    // The user changed an edit's text (not reported for text the control set).
    virtual void WSTextEdited(const std::string& text) = 0;
    // The close box of a window.
    virtual void WSCloseRequested() = 0;
    // A key pressed anywhere in a window, before the focused widget sees it: true when the
    // window acted on it (Tab, Enter, Esc, accelerators), and then the widget never sees it.
    virtual bool WSDialogKey(const TWSKey& key) = 0;
    // Whether the window would act on the key, acting on nothing: for a toolkit that lets
    // a window claim a key before delivering it, so that its own shortcuts keep out.
    virtual bool WSWantsDialogKey(const TWSKey& key) = 0;
    // One local file dropped onto an edit, by its path; the widgetset refuses other drops.
    virtual void WSFileDropped(const std::string& path) = 0;
    // A window was moved to a screen of another resolution (pixels per inch); suggested is
    // where the system would put it, as TWSWindow::SetBounds takes it.
    virtual void WSDpiChanged(int pixelsPerInch, const TWSRect& suggested) = 0;

protected:
    ~TWSControlEvents() = default;
};

// One native widget. Created hidden, inside the parent native it is given (the layer
// makes a parent's native before its children's, and a control moved to another parent
// gets a new native there); a form's window has no parent.
class TWSControl {
public:
    virtual ~TWSControl() = default;
    virtual void SetBounds(const TWSRect& bounds) = 0; // within the parent's client area
    virtual void SetVisible(bool visible) = 0;         // shown when its parent is
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetText(const std::string& text) = 0; // caption, or an edit's text
    virtual void SetFont(const TWSFont& font) = 0;
    virtual void SetColor(TColor color) = 0;   // the background
    virtual void SetTabStop(bool tabStop) = 0; // reached by Tab, or only by clicks and SetFocus
    virtual void SetFocus(TWSFocusReason reason) = 0;
    virtual bool Focused() const = 0;
    virtual void SetAccessibleName(const std::string& name) = 0; // what assistive technology reads
};

class TWSControls {
public:
    virtual ~TWSControls() = default;
    // A plain windowed container (frames, panels).
    virtual std::unique_ptr<TWSControl> CreateContainer(TWSControl* parent, TWSControlEvents& events) = 0;
};

// The widgetset's controls (defined by the widgetset the program is linked with).
TWSControls& WSControls();
