#pragma once
// What the message loop asks of the forms (win32wsforms.cpp).

#include <windows.h>

// Offers a key message to the form whose window it was pressed in: Tab, Enter, Esc, and
// letters and digits with Alt, before the focused control sees them, as Tab order, the
// default and cancel buttons and accelerators are the layer's own. true when the form
// acted on it; the message is then not dispatched.
bool RouteDialogKey(const MSG& msg);
