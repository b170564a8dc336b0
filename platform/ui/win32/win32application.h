#pragma once
// The message loop behind TApplication (win32application.cpp).

#include "platform/ui/ws/wsforms.h"

#include <windows.h>

TWSApplication& Win32Application();

// A form's window, as the message loop offers it the keys pressed inside it.
class TWin32KeyTarget {
public:
    // true when the form acted on the key; the message is then not dispatched.
    virtual bool DialogKey(const TWSKey& key) = 0;

protected:
    ~TWin32KeyTarget() = default;
};

// The key target of the form window that holds window, or nullptr.
TWin32KeyTarget* KeyTargetOf(HWND window);
