/*
 * Converts between UTF-8 and UTF-16 by hand, one code point per loop turn, with no state kept
 * between calls. Malformed input never stops the first two functions: they write U+FFFD and go on.
 * ValidUtf16ToUtf8 scans for lone surrogates first and then leaves the encoding to Utf16ToUtf8, so
 * both must keep the same idea of a surrogate pair.
 */
#include "platform/rtl/unicode.h"

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string result;
    result.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
        unsigned lead = byte(i);
        // Length 0 marks a byte that can't lead: 0x80 to 0xBF are continuation bytes, 0xC0 and
        // 0xC1 could start only overlong forms, and 0xF5 upwards would pass U+10FFFF.
        std::size_t length = lead < 0x80   ? 1
                             : lead < 0xC2 ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
        // The mask keeps the lead's payload bits. For E2 82 AC it is 0x0F, so code goes from 0x2
        // to 0x82 to 0x20AC.
        char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        // Must come before the loop below, which reads up to length - 1 bytes past i.
        bool valid = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // No overlong forms, surrogates or values past U+10FFFF.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            result.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
            result.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return result;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string result;
    result.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        // A valid pair uses up two units: the ++i in the sum skips the low half.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        else if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;
        if (code < 0x80) {
            result.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            result.push_back(static_cast<char>(0xC0 | code >> 6));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | code >> 12));
            result.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | code >> 18));
            result.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return result;
}

std::optional<std::string> ValidUtf16ToUtf8(std::u16string_view utf16)
{
    // A high half followed by a low half is stepped over as one; a surrogate reached in another
    // way is alone.
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const bool high = utf16[i] >= 0xD800 && utf16[i] <= 0xDBFF;
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF)
            ++i;
        else if (utf16[i] >= 0xD800 && utf16[i] <= 0xDFFF)
            return std::nullopt;
    }
    return Utf16ToUtf8(utf16);
}
