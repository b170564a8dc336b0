#pragma once
// A window laid out like the program's main window: an edit, then two filename edits
// that are no tab stops themselves (the first named by an accelerator label), then a
// button. Built from its own template, so the filename edits are made by name.

#include "lib/QMXFilenameEdit_U.h"
#include "lib/QMXForms.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/controltest.h"

class TFieldsForm : public TQMXForm {
public:
    explicit TFieldsForm(TComponent* owner) : TQMXForm(owner) {}
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    TEdit* edBefore = nullptr;
    TLabel* Label1 = nullptr;
    TQMXFilenameEdit* feInput = nullptr;
    TQMXFilenameEdit* feOutput = nullptr;
    TButton* pbAfter = nullptr;
};

// TFieldsForm's template while it lives.
class TFieldsFormTemplate : public TTestTemplate {
public:
    TFieldsFormTemplate();
};
