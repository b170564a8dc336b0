// The classes of the desktop layer that templates may name. Registered on the
// first class lookup rather than by static initialisers, which a linker may drop
// from a static library.
#include "platform/ui/layerclasses.h"

#include "platform/ui/actnlist.h"
#include "platform/ui/classes.h"
#include "platform/ui/controlclasses.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/typinfo.h"

void RegisterLayerClasses()
{
    RegisterClasses({
        TComponent::StaticClass(),
        TAction::StaticClass(),
        TOpenDialog::StaticClass(),
        TSaveDialog::StaticClass(),
        TNotebook::StaticClass(),
    });
    RegisterControlClasses();
}
