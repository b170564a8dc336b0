#include "platform/rtl/unicode.h"

#include <climits>
#include <new>

#include <windows.h>

// The calls replace what is not valid by U+FFFD (no MB_ERR_INVALID_CHARS, no
// WC_ERR_INVALID_CHARS). They count in ints: longer texts are not converted.

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    if (utf8.size() > INT_MAX)
        throw std::bad_alloc();
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::u16string result(static_cast<std::size_t>(length), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, reinterpret_cast<wchar_t*>(result.data()), length);
    return result;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    if (utf16.empty())
        return {};
    if (utf16.size() > INT_MAX / 3)
        throw std::bad_alloc();
    const auto* wide = reinterpret_cast<const wchar_t*>(utf16.data());
    const int size = static_cast<int>(utf16.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, size, result.data(), length, nullptr, nullptr);
    return result;
}
