/* The WOW64 exports of the kernel stand-in (kernel32.so). */
#ifndef ORDINEX_STUBS_KERNEL32_H
#define ORDINEX_STUBS_KERNEL32_H

#include "platform/stubs/win32types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the process is a 32-bit one running on a 64-bit kernel. */
BOOL IsWow64Process(HANDLE process, BOOL* wow64Process);
/* File-system redirection: there is none to switch here, so these succeed. */
BOOLEAN Wow64EnableWow64FsRedirection(BOOLEAN enable);
BOOL Wow64DisableWow64FsRedirection(PVOID* oldValue);
BOOL Wow64RevertWow64FsRedirection(PVOID oldValue);

typedef BOOL (*TIsWow64Process)(HANDLE, BOOL*);
typedef BOOLEAN (*TWow64EnableWow64FsRedirection)(BOOLEAN);
typedef BOOL (*TWow64RevertWow64FsRedirection)(PVOID);
typedef BOOL (*TWow64DisableWow64FsRedirection)(PVOID*);

#ifdef __cplusplus
}
#endif

#endif
