#include "platform/rtl/unicode.h"

#include <windows.h>
#include <climits>
#include <new>

// The calls replace what is not valid by U+FFFD (no MB_ERR_INVALID_CHARS, and
// WC_ERR_INVALID_CHARS only where a text must be valid). They count in ints:
// longer texts are not converted.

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

namespace {

// flags 0 replaces what is not valid; WC_ERR_INVALID_CHARS makes the call fail instead.
std::optional<std::string> ToUtf8(std::u16string_view utf16, DWORD flags)
{
    if (utf16.empty())
        return std::string();
    if (utf16.size() > INT_MAX / 3)
        throw std::bad_alloc();
    const auto* wide = reinterpret_cast<const wchar_t*>(utf16.data());
    const int size = static_cast<int>(utf16.size());
    const int length = WideCharToMultiByte(CP_UTF8, flags, wide, size, nullptr, 0, nullptr, nullptr);
    if (length == 0)
        return std::nullopt;
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, flags, wide, size, result.data(), length, nullptr, nullptr);
    return result;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view utf16) { return ToUtf8(utf16, 0).value_or(std::string()); }

std::optional<std::string> ValidUtf16ToUtf8(std::u16string_view utf16) { return ToUtf8(utf16, WC_ERR_INVALID_CHARS); }
