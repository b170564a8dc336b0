#pragma once
// The control and form classes templates may name.

// Registers them for templates; RegisterLayerClasses calls it.
void RegisterControlClasses();
