#pragma once
// QMXForms: the base form of the program's windows. Its creation step hands each new
// window to the translation seam (QMXi18n).

#include "platform/rtl/modules.h"
#include "platform/ui/forms.h"

class TQMXForm : public TForm {
public:
    explicit TQMXForm(TComponent* owner) : TForm(owner) {}
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

protected:
    // The platform's creation step (OnCreate), then QMXTranslateForm.
    void DoCreate() override;
};

// Start-up step: registers TQMXForm for templates.
extern const TModuleSteps QMXFormsModule;
