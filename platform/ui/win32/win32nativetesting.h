#pragma once
// Test access to the window behind a native (a control's GetHandle()), for keys and
// clicks sent as the system would send them.

#include <windows.h>

class TWSControl;

HWND NativeWindowForTesting(TWSControl* native);
