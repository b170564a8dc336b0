/*
 * Makes error messages fit for one line of display: control characters are escaped first, then the
 * closing period is decided on the escaped text.
 */
#include "platform/rtl/sysutils.h"

#include <cstdio>

std::string EscapeControlCharacters(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            result += c;
            continue;
        }
        switch (c) {
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default: {
            // Backslash, x, two digits and the NUL: five bytes.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            result += code;
        }
        }
    }
    return result;
}

std::string ExceptionDisplayText(const std::string& message)
{
    std::string text = EscapeControlCharacters(message);
    // "Failed" gains a period; "Failed." and "Stop!" do not, as '!' sorts below '.', but "Why?"
    // does.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}
