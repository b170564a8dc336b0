/* The WOW64 functions of the kernel stand-in. A process is "WOW64" when it is
   a 32-bit build running on a 64-bit kernel; file-system redirection does not
   exist here, so switching it succeeds and changes nothing. */
#include <string.h>
#include <sys/utsname.h>

#include "platform/stubs/kernel32/kernel32.h"

#define EXPORT __attribute__((visibility("default")))

static int KernelIs64Bit(void)
{
    struct utsname names;
    if (uname(&names) != 0)
        return 0;
    return strstr(names.machine, "64") != NULL || strcmp(names.machine, "s390x") == 0;
}

EXPORT BOOL IsWow64Process(HANDLE process, BOOL* wow64Process)
{
    (void)process; /* only the calling process is ever asked about */
    if (wow64Process == NULL)
        return FALSE;
    *wow64Process = sizeof(void*) == 4 && KernelIs64Bit() ? TRUE : FALSE;
    return TRUE;
}

EXPORT BOOLEAN Wow64EnableWow64FsRedirection(BOOLEAN enable)
{
    (void)enable;
    return TRUE;
}

EXPORT BOOL Wow64DisableWow64FsRedirection(PVOID* oldValue)
{
    if (oldValue == NULL)
        return FALSE;
    *oldValue = NULL;
    return TRUE;
}

EXPORT BOOL Wow64RevertWow64FsRedirection(PVOID oldValue)
{
    (void)oldValue;
    return TRUE;
}
