#pragma once
// For the Win32 side of the run-time library only: UTF-8 strings as the wide
// strings of the W calls, and back.

#include <string>
#include <string_view>

#include "platform/rtl/unicode.h"

inline std::wstring Wide(std::string_view utf8)
{
    const std::u16string text = Utf8ToUtf16(utf8);
    return std::wstring(text.begin(), text.end());
}

inline std::string Narrow(std::wstring_view wide)
{
    return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

// `utf8` as a file name for the W calls. One that is long in full is given
// in full with the prefix that lifts the limit of MAX_PATH, which a system
// without long paths enabled enforces whatever the manifest says.
std::wstring WideFileName(std::string_view utf8);
