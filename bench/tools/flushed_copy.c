/* flushed_copy IN OUT: copies IN to OUT with the Win32 calls and flushes OUT
 * (FlushFileBuffers) before it ends, as ordinex-convert.exe does with its
 * output: the yardstick of the Windows program under the same Wine. */
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    HANDLE in = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                            NULL);
    if (in == INVALID_HANDLE_VALUE)
        return 1;
    HANDLE out = CreateFileW(argv[2], GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                             NULL);
    if (out == INVALID_HANDLE_VALUE)
        return 1;
    static char block[1 << 20];
    DWORD got, put;
    for (;;) {
        if (!ReadFile(in, block, sizeof block, &got, NULL))
            return 1;
        if (got == 0)
            break;
        if (!WriteFile(out, block, got, &put, NULL) || put != got)
            return 1;
    }
    if (!FlushFileBuffers(out))
        return 1;
    CloseHandle(in);
    return CloseHandle(out) ? 0 : 1;
}
