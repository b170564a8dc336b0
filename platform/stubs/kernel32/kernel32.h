/* The WOW64 exports of the kernel stand-in (kernel32.so). */
#ifndef ORDINEX_STUBS_KERNEL32_H
#define ORDINEX_STUBS_KERNEL32_H

#include "platform/rtl/kernel32calls.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Whether the process is a 32-bit one running on a 64-bit kernel. */
BOOL WINAPI IsWow64Process(HANDLE process, BOOL* wow64Process);
/* File-system redirection: there is none to switch here, so these succeed. */
BOOLEAN WINAPI Wow64EnableWow64FsRedirection(BOOLEAN enable);
BOOL WINAPI Wow64DisableWow64FsRedirection(PVOID* oldValue);
BOOL WINAPI Wow64RevertWow64FsRedirection(PVOID oldValue);

#ifdef __cplusplus
}
#endif

#endif
