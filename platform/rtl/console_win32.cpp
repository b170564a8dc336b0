/*
 * Writes text to the standard streams: the public functions choose the stream, and Write finds out
 * whether it is a console, which gets UTF-16, or something else, which gets the bytes unchanged.
 * Either way it loops until the whole text is out or an error code is returned.
 */
#include "platform/rtl/console.h"

#include <windows.h>
#include <algorithm>

#include "platform/rtl/wide_win32.h"

void InitConsoleProgram()
{
    // No message boxes for a missing floppy or a failed critical call: a
    // script gets the error instead.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

namespace {

int LastError() { return static_cast<int>(GetLastError()); }

int Write(DWORD which, std::string_view text)
{
    const HANDLE stream = GetStdHandle(which);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    DWORD mode = 0;
    // Succeeds only for a console, so a redirected stream goes on to the byte loop.
    if (GetConsoleMode(stream, &mode)) {
        const std::wstring wide = Wide(text);
        for (std::size_t at = 0; at < wide.size();) {
            DWORD done = 0;
            // Long texts go in pieces: 20000 units as 8192, 8192 and 3616 when each is taken
            // whole.
            const DWORD count = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 8192));
            if (!WriteConsoleW(stream, wide.data() + at, count, &done, nullptr))
                return LastError();
            // Success without progress would otherwise repeat this loop forever.
            if (done == 0)
                return ERROR_WRITE_FAULT;
            at += done;
        }
        return 0;
    }
    for (std::size_t at = 0; at < text.size();) {
        DWORD done = 0;
        const DWORD count = static_cast<DWORD>(std::min<std::size_t>(text.size() - at, 1 << 20));
        if (!WriteFile(stream, text.data() + at, count, &done, nullptr))
            return LastError();
        if (done == 0)
            return ERROR_WRITE_FAULT;
        at += done;
    }
    return 0;
}

} // namespace

int WriteStdOut(std::string_view text) { return Write(STD_OUTPUT_HANDLE, text); }
int WriteStdErr(std::string_view text) { return Write(STD_ERROR_HANDLE, text); }
