#include "convert/RenumberPlaceholders.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/rtl/strings.h"

namespace {

bool ResetsCounter(std::string_view line)
{
    return line.starts_with("msgid") || line.starts_with("msgstr");
}

// Renumbers one line; `percent` is the first '%' at or after the line's
// start in the text that holds all the lines, or the text's end: lines
// without one, most of them, are copied whole.
void RenumberLine(std::string_view line, const char*& percent, const char* textEnd,
                  std::int32_t& counter, TByteBuffer& out)
{
    const char* const end = line.data() + line.size();
    const char* copied = line.data();
    while (percent < end) {
        const char* next = percent + 1;
        if (next < end && (*next == 'd' || *next == 'c' || *next == 's')) {
            out.append(copied, next - copied);
            char* digits = out.reserveTail(16);
            out.resize(out.size() + (std::to_chars(digits, digits + 16, counter).ptr - digits));
            // Past 2^31 - 1 the 32-bit counter wraps round.
            counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1);
            copied = ++next; // the replaced byte is still the one read
        }
        // The byte after a '%' may itself be the '%' of the next pair, and
        // often is the '%' of the next placeholder.
        if (next < textEnd && *next == '%') {
            percent = next;
        } else {
            const void* hit = std::memchr(next, '%', textEnd - next);
            percent = hit ? static_cast<const char*>(hit) : textEnd;
        }
    }
    out.append(copied, end - copied);
}

} // namespace

void RenumberPlaceholders(TStringList& lines)
{
    if (lines.Count() == 0)
        return;
    // The lines lie in order in one buffer, so one search for '%' serves all.
    const std::string_view first = lines[0], last = lines[lines.Count() - 1];
    const char* const textEnd = last.data() + last.size();
    const void* hit = std::memchr(first.data(), '%', textEnd - first.data());
    const char* percent = hit ? static_cast<const char*>(hit) : textEnd;

    std::int32_t counter = 1;
    lines.ReplaceAll([&](std::string_view line, TByteBuffer& out) {
        if (ResetsCounter(line))
            counter = 1;
        RenumberLine(line, percent, textEnd, counter, out);
    });
}
