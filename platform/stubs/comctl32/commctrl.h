/* The task dialog export of the common-controls stand-in (comctl32.so). */
#ifndef ORDINEX_STUBS_COMMCTRL_H
#define ORDINEX_STUBS_COMMCTRL_H

#include "platform/stubs/win32types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Common-button flags. */
#define TDCBF_OK_BUTTON 0x0001
#define TDCBF_YES_BUTTON 0x0002
#define TDCBF_NO_BUTTON 0x0004
#define TDCBF_CANCEL_BUTTON 0x0008
#define TDCBF_RETRY_BUTTON 0x0010
#define TDCBF_CLOSE_BUTTON 0x0020

/* Icons, passed through MAKEINTRESOURCEW. */
#define TD_WARNING_ICON 0xFFFF
#define TD_ERROR_ICON 0xFFFE
#define TD_INFORMATION_ICON 0xFFFD
#define TD_SHIELD_ICON 0xFFFC
#define IDI_APPLICATION 32512
#define IDI_HAND 32513
#define IDI_QUESTION 32514
#define IDI_EXCLAMATION 32515
#define IDI_ASTERISK 32516

/* Shows a modal task dialog and stores the identifier of the button that
   closed it (IDOK, IDCANCEL, IDRETRY, IDYES, IDNO or IDCLOSE) in
   *pressedButton when that is not NULL. S_OK when shown; E_INVALIDARG for
   unknown button flags, a named icon or an unknown owner; E_FAIL when there
   is no application to show it on. */
HRESULT WINAPI TaskDialog(HWND owner, HINSTANCE instance, const char16_t* windowTitle, const char16_t* mainInstruction,
                          const char16_t* content, int commonButtons, const char16_t* icon, int* pressedButton);

typedef HRESULT(WINAPI* TTaskDialog)(HWND, HINSTANCE, const char16_t*, const char16_t*, const char16_t*, int,
                                     const char16_t*, int*);

#ifdef __cplusplus
}
#endif

#endif
