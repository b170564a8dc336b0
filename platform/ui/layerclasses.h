#pragma once
// The classes of the desktop layer that templates may name, and the lookups by
// name that see them.

#include <string_view>

#include "platform/ui/typinfo.h"

// Registers them; FindClass calls it once, on the first lookup.
void RegisterLayerClasses();

// A registered class by name, the layer's own among them; nullptr if none (case-insensitive).
TClass FindClass(std::string_view name);
TClass GetClass(std::string_view name); // throws EClassNotFound
