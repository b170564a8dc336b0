// A common-controls library for tests: TaskDialog hands its arguments to
// RecordTaskDialog, which the test program defines and exports, and returns
// what that gives back. Nothing is kept here, since the library is released
// after every message.
#include "platform/stubs/comctl32/commctrl.h"

extern "C" HRESULT RecordTaskDialog(HWND owner, HINSTANCE instance, const char16_t* windowTitle,
                                    const char16_t* mainInstruction, const char16_t* content, int commonButtons,
                                    const char16_t* icon, int* pressedButton);

extern "C" __attribute__((visibility("default"))) HRESULT
TaskDialog(HWND owner, HINSTANCE instance, const char16_t* windowTitle, const char16_t* mainInstruction,
           const char16_t* content, int commonButtons, const char16_t* icon, int* pressedButton)
{
    return RecordTaskDialog(owner, instance, windowTitle, mainInstruction, content, commonButtons, icon, pressedButton);
}
