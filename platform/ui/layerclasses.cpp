// The classes of the desktop layer that templates may name. Registered on the
// first class lookup rather than by static initialisers, which a linker may drop
// from a static library.
#include "platform/ui/classes.h"

void RegisterLayerClasses()
{
    RegisterClasses({
        TComponent::StaticClass(),
    });
}
