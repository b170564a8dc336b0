#pragma once
// The widgetset seam of controls: the native widget a control hands its state to, and
// what the native widget reports back. A widgetset implements every operation and
// defines WSControls() once (platform/ui/qt/qtwscontrols.cpp); the build's file lists
// pick the widgetset.

#include "platform/ui/graphics.h"

#include <memory>
#include <string>

struct TWSRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TWSRect&) const = default;
};

struct TWSSize {
    int Width = 0, Height = 0;
};

// A key as a window's keyboard handling sees it: Key is a virtual key code (vkReturn,
// vkEscape, vkTab, 'A'..'Z', '0'..'9').
struct TWSKey {
    int Key = 0;
    bool Shift = false, Ctrl = false, Alt = false;
};

// How the focus is moved: by Tab or Shift+Tab (a keyboard move, which shows the focus
// cue), or any other way.
enum class TWSFocusReason { Other, Tab, Backtab };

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
    // A key pressed anywhere in a window, before the focused widget sees it. With perform
    // false only whether the window would act on it, so the toolkit's own shortcuts keep out.
    virtual bool WSDialogKey(const TWSKey& key, bool perform) = 0;
    // One local file dropped onto an edit, by its path; the widgetset refuses other drops.
    virtual void WSFileDropped(const std::string& path) = 0;

protected:
    ~TWSControlEvents() = default;
};

// One native widget. Created hidden; its parent native is given at creation or by SetParent.
class TWSControl {
public:
    virtual ~TWSControl() = default;
    virtual void SetParent(TWSControl* parent) = 0; // nullptr: none (the widget is hidden)
    virtual void SetBounds(const TWSRect& bounds) = 0;  // within the parent's client area
    virtual void SetVisible(bool visible) = 0;          // shown when its parent is
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetText(const std::string& text) = 0;  // caption, or an edit's text
    virtual void SetFont(const TFont& font) = 0;
    virtual void SetColor(TColor color) = 0;            // the background
    virtual void SetTabStop(bool tabStop) = 0;          // reached by Tab, or only by clicks and SetFocus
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
