#pragma once
// Put before the file stream's Win32 half (filestream_win32.cpp) in the
// recording build of ordinex-convert, and only there: the file calls it makes
// go through recorded_calls_win32.cpp instead of straight to the system. A
// file call the half starts to make belongs here too, or the tests do not
// see it.

#include <windows.h>

HANDLE WINAPI RecordedCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE model);
BOOL WINAPI RecordedWriteFile(HANDLE file, LPCVOID data, DWORD count, LPDWORD done, LPOVERLAPPED at);
BOOL WINAPI RecordedFlushFileBuffers(HANDLE file);
BOOL WINAPI RecordedSetEndOfFile(HANDLE file);
BOOL WINAPI RecordedMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
BOOL WINAPI RecordedReplaceFileW(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID, LPVOID);
BOOL WINAPI RecordedSetFileInformationByHandle(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID data, DWORD size);
BOOL WINAPI RecordedSetFileSecurityW(LPCWSTR name, SECURITY_INFORMATION parts, PSECURITY_DESCRIPTOR descriptor);
BOOL WINAPI RecordedDeleteFileW(LPCWSTR name);
BOOL WINAPI RecordedCloseHandle(HANDLE handle);

#define CreateFileW RecordedCreateFileW
#define WriteFile RecordedWriteFile
#define FlushFileBuffers RecordedFlushFileBuffers
#define SetEndOfFile RecordedSetEndOfFile
#define MoveFileExW RecordedMoveFileExW
#define ReplaceFileW RecordedReplaceFileW
#define SetFileInformationByHandle RecordedSetFileInformationByHandle
#define SetFileSecurityW RecordedSetFileSecurityW
#define DeleteFileW RecordedDeleteFileW
#define CloseHandle RecordedCloseHandle
