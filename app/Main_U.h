#pragma once
// Main_U: the program's one window. The user names an input and an output
// catalogue; Process converts the one into the other.

#include "lib/QMXForms.h"

class TButton;
class TLabel;
class TQMXFilenameEdit;

class TForm1 : public TQMXForm {
public:
    explicit TForm1(TComponent* owner) : TQMXForm(owner) {}
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    TLabel* Label1 = nullptr;
    TButton* pbProcess = nullptr;
    TButton* pbClose = nullptr;
    TQMXFilenameEdit* feInput = nullptr;
    TLabel* Label2 = nullptr;
    TQMXFilenameEdit* feOutput = nullptr;
    TLabel* Label3 = nullptr;

    void FormShow(TObject* Sender);
    void pbProcessClick(TObject* Sender);
    void pbCloseClick(TObject* Sender);
};

extern TForm1* Form1;

// Start-up step: registers TForm1 for templates.
extern const TModuleSteps Main_UModule;
