#pragma once
// The widgetset seam of forms and of the application: top-level windows, the
// toolkit's application object and its event loop.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ws/wscontrols.h"

// A form's top-level window. Its bounds are the client area's size and the place of the
// window's outer frame (Left and Top).
class TWSWindow : public TWSControl {
public:
    // The outer frame's size for the client area last set (the client's own size where the
    // frame is not known before the window is mapped).
    virtual TWSSize FrameSize() const = 0;
    // The resolution the layer's pixels are drawn at on the window's screen: the screen's
    // own where the layer scales its forms, 96 where the toolkit scales them itself.
    virtual int PixelsPerInch() const = 0;
    // FixedSizeBorder styles keep their size.
    virtual void SetBorderStyle(TBorderStyle style) = 0;
    virtual void Activate() = 0; // raise and take the keyboard
    // The window's controls in the layer's Tab order, first to last, each container followed
    // by its own (tab stops or not), for the system's own idea of that order (the toolkit's
    // focus chain, or the stacking of sibling windows, which assistive tools follow). The
    // layer moves the focus itself.
    virtual void SetTabChain(const std::vector<TWSControl*>& chain) = 0;
};

class TWSApplication {
public:
    virtual ~TWSApplication() = default;
    // Creates the toolkit's application object, given only the program's name, and makes
    // the bundled fonts known. Once; later calls do nothing.
    virtual void Initialize() = 0;
    virtual bool Initialized() const = 0;
    // Frees the toolkit's application object; every native widget must be gone.
    virtual void Finalize() = 0;
    virtual void Run() = 0;  // the event loop, until Quit
    virtual void Quit() = 0; // ends Run; does nothing when it is not running
    virtual void ProcessMessages() = 0;
    virtual TWSRect WorkArea() const = 0; // the primary screen less panels and docks
    // The program file's name without folder and extension.
    virtual std::string ProgramName() const = 0;
};

class TWSForms {
public:
    virtual ~TWSForms() = default;
    virtual std::unique_ptr<TWSWindow> CreateFormWindow(TWSControlEvents& events) = 0;
    virtual TWSApplication& Application() = 0;
};

TWSForms& WSForms();
