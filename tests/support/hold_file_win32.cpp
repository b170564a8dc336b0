// hold_file ACCESS SHARE PATH: opens PATH as another program would and keeps
// it open until its standard input ends. ACCESS is "read" or "write", SHARE
// "none", "read" or "all". Prints "ready" once the file is open, or the
// system's error code.
#include <windows.h>
#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    const std::wstring access = argv[1], share = argv[2];
    const DWORD desired = access == L"write" ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    const DWORD sharing = share == L"all"    ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                          : share == L"read" ? FILE_SHARE_READ
                                             : 0;
    const HANDLE file = CreateFileW(argv[3], desired, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("error %lu\n", GetLastError());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char buffer[16];
    DWORD count = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &count, nullptr) && count > 0) {
    }
    CloseHandle(file);
    return 0;
}
