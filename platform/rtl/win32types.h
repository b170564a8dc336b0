/* The few Win32 types and values of the exports the program resolves from the
   system's libraries by name (dynlibs.h): the same on Windows, where the real
   libraries export them, and on Linux, where the stand-ins do. Plain C, for the
   stand-ins are partly written in it. */
#ifndef ORDINEX_RTL_WIN32TYPES_H
#define ORDINEX_RTL_WIN32TYPES_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

typedef int BOOL;
typedef unsigned char BOOLEAN;
typedef void* HANDLE;
typedef void* PVOID;
typedef void* HWND;
typedef void* HINSTANCE;
typedef int32_t HRESULT;

/* The calling convention of the system's exports: stdcall on 32-bit Windows,
   the platform's only one elsewhere. */
#ifndef WINAPI
#if defined(_WIN32) && defined(__i386__)
#define WINAPI __attribute__((stdcall))
#else
#define WINAPI
#endif
#endif

#define FALSE 0
#define TRUE 1

#define S_OK ((HRESULT)0)
#define E_FAIL ((HRESULT)0x80004005u)
#define E_INVALIDARG ((HRESULT)0x80070057u)

/* An integer resource value carried in a string pointer. */
#define MAKEINTRESOURCEW(i) ((const char16_t*)(uintptr_t)(uint16_t)(i))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

/* Dialog button identifiers. */
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8

#endif
