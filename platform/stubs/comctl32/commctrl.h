/* The task dialog export of the common-controls stand-in (comctl32.so). */
#ifndef ORDINEX_STUBS_COMMCTRL_H
#define ORDINEX_STUBS_COMMCTRL_H

#include "platform/rtl/comctl32calls.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Shows a modal task dialog and stores the identifier of the button that
   closed it (IDOK, IDCANCEL, IDRETRY, IDYES, IDNO or IDCLOSE) in
   *pressedButton when that is not NULL. S_OK when shown; E_INVALIDARG for
   unknown button flags, a named icon or an unknown owner; E_FAIL when there
   is no application to show it on. */
HRESULT WINAPI TaskDialog(HWND owner, HINSTANCE instance, const char16_t* windowTitle, const char16_t* mainInstruction,
                          const char16_t* content, int commonButtons, const char16_t* icon, int* pressedButton);

#ifdef __cplusplus
}
#endif

#endif
