/*
 * Asks Windows directly for facts about the system, giving tests values obtained through the plain
 * Win32 calls.
 */
#include "tests/support/system_win32.h"

#include <windows.h>

#include "platform/rtl/unicode.h"

std::string SystemFolderOfWindows()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // The returned length excludes the terminator; wchar_t is 16 bits on Windows, so the buffer
    // can be viewed as UTF-16.
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(folder), length));
}

void* KernelModule() { return GetModuleHandleW(L"kernel32.dll"); }

void* KernelExport(const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name));
}

bool IsWow64Direct(bool& wow64)
{
    BOOL result = FALSE;
    // False means the query failed, and `wow64` is then left untouched.
    if (!IsWow64Process(GetCurrentProcess(), &result))
        return false;
    wow64 = result != FALSE;
    return true;
}

unsigned OldVersionQuery()
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return GetVersion();
#pragma GCC diagnostic pop
}
