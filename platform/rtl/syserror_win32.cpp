/*
 * Fetches Windows' own message for an error code and converts it with Narrow.
 */
#include "platform/rtl/syserror.h"

#include <windows.h>

#include "platform/rtl/wide_win32.h"

std::string SystemErrorText(int errorCode)
{
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call stores the address of a buffer it allocates
    // here, hence the cast; LocalFree must release it.
    wchar_t* text = nullptr;
    // Language 0: the thread's, then the user's, then the system's language.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(errorCode), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // No message was found, so there is no buffer to free.
    if (length == 0)
        return "Unknown error " + std::to_string(static_cast<DWORD>(errorCode));
    std::string result = Narrow(std::wstring_view(text, length));
    LocalFree(text);
    return result;
}

const int kErrorSharingViolation = ERROR_SHARING_VIOLATION;
