// The control and form classes templates may name; RegisterLayerClasses calls this.
#include "platform/ui/controlclasses.h"

#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/typinfo.h"

void RegisterControlClasses()
{
    RegisterClasses({
        TFont::StaticClass(),
        TSizeConstraints::StaticClass(),
        TControl::StaticClass(),
        TWinControl::StaticClass(),
        TLabel::StaticClass(),
        TButton::StaticClass(),
        TEdit::StaticClass(),
        TCustomForm::StaticClass(),
        TForm::StaticClass(),
        TFrame::StaticClass(),
    });
}
