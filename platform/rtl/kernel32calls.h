/* The WOW64 entry points of "Kernel32.dll", as the program resolves them. */
#ifndef ORDINEX_RTL_KERNEL32CALLS_H
#define ORDINEX_RTL_KERNEL32CALLS_H

#include "platform/rtl/win32types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef BOOL(WINAPI* TIsWow64Process)(HANDLE, BOOL*);
typedef BOOLEAN(WINAPI* TWow64EnableWow64FsRedirection)(BOOLEAN);
typedef BOOL(WINAPI* TWow64RevertWow64FsRedirection)(PVOID);
typedef BOOL(WINAPI* TWow64DisableWow64FsRedirection)(PVOID*);

#ifdef __cplusplus
}
#endif

#endif
