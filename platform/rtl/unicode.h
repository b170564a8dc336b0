#pragma once
// UTF-8, the text of every string above the platform, to and from UTF-16, the
// text of the Windows calls and of the task dialog.

#include <optional>
#include <string>
#include <string_view>

// A byte that starts no valid sequence (a stray continuation byte, an
// overlong form, a surrogate, a value past U+10FFFF, a cut sequence) becomes
// U+FFFD, and the conversion goes on with the next byte.
std::u16string Utf8ToUtf16(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
// The same for a text that must be valid: nothing when it holds a lone surrogate.
std::optional<std::string> ValidUtf16ToUtf8(std::u16string_view utf16);
