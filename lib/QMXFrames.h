#pragma once
// QMXFrames: the base frame of the program's composite controls. It adds the loaded,
// show and hide notifications the platform frame lacks.

#include "platform/rtl/modules.h"
#include "platform/ui/forms.h"

class TQMXFrame : public TFrame {
public:
    explicit TQMXFrame(TComponent* owner) : TFrame(owner) {}
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    // After the platform's loaded handling; fires OnLoaded, except in design mode.
    void Loaded() override;

    TNotifyEvent OnLoaded;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    // After the platform's handling, except in design mode: DoShow when now showing,
    // DoHide otherwise. An error either raises goes to the default error reporting at
    // once, and the change completes.
    void ShowingChanged() override;
    virtual void DoShow();
    virtual void DoHide();
    void DoLoaded();
};

// Start-up step: registers TQMXFrame for templates.
extern const TModuleSteps QMXFramesModule;
