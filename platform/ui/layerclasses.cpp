// The classes of the desktop layer that templates may name. Registered on the
// first class lookup rather than by static initialisers, which a linker may drop
// from a static library. This list sits above every component, so the registry
// below them never has to know them.
#include "platform/ui/layerclasses.h"

#include <mutex>
#include <string>

#include "platform/ui/actnlist.h"
#include "platform/ui/classes.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

void RegisterLayerClasses()
{
    RegisterClasses({
        TComponent::StaticClass(),
        TAction::StaticClass(),
        TOpenDialog::StaticClass(),
        TSaveDialog::StaticClass(),
        TNotebook::StaticClass(),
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

TClass FindClass(std::string_view name)
{
    static std::once_flag layer;
    std::call_once(layer, RegisterLayerClasses);
    return FindRegisteredClass(name);
}

TClass GetClass(std::string_view name)
{
    if (TClass cls = FindClass(name))
        return cls;
    throw EClassNotFound("class " + std::string(name) + " not found");
}
