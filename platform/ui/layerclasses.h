#pragma once
// The classes of the desktop layer that templates may name.

// Registers them; FindClass calls it once, on the first lookup.
void RegisterLayerClasses();
