/* The task dialog of "COMCTL32.DLL", as the program resolves it: the type of
   TaskDialog and the values it takes and gives. */
#ifndef ORDINEX_RTL_COMCTL32CALLS_H
#define ORDINEX_RTL_COMCTL32CALLS_H

#include "platform/rtl/win32types.h"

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

/* owner, instance, windowTitle, mainInstruction, content, commonButtons, icon, pressedButton */
typedef HRESULT(WINAPI* TTaskDialog)(HWND, HINSTANCE, const char16_t*, const char16_t*, const char16_t*, int,
                                     const char16_t*, int*);

#ifdef __cplusplus
}
#endif

#endif
