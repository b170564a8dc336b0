#include "convert/RenumberPlaceholders.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "convert/ParameterCounter.h"
#include "convert/PositionalForms.h"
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
                  TParameterCounter& counter, TByteBuffer& out, TPositionalForms positional)
{
    const char* const end = line.data() + line.size();
    const char* copied = line.data();
    while (percent < end) {
        const char* next = percent + 1;
        if (next < end && (*next == 'd' || *next == 'c' || *next == 's')) {
            // What comes before the number is mostly short, as between
            // adjacent placeholders: copied as a fixed 16 bytes where they
            // are there to read, the excess overwritten next.
            const std::size_t kept = next - copied;
            char* to = out.reserveTail(std::max<std::size_t>(kept, 16) + TParameterCounter::kRoom);
            if (kept <= 16 && textEnd - copied >= 16)
                std::memcpy(to, copied, 16);
            else
                std::memcpy(to, copied, kept);
            out.resize(out.size() + kept + counter.CopyTo(to + kept));
            counter.Next();
            copied = ++next; // the replaced byte is still the one read
        } else if (positional == TPositionalForms::pfNumbered) {
            if (const std::size_t length = PositionalFormLength(percent, end)) {
                out.append(copied, percent + length - 2 - copied); // "%N", without "$s"
                copied = next = percent + length;
            }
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

// Runs `replace(write)` with the renumbering rule as `write`, for a
// ReplaceAll or a SaveReplaced of the list.
template <class Replace>
void Renumber(const TStringList& lines, TPositionalForms positional, Replace&& replace)
{
    if (lines.Count() == 0) {
        replace([](std::string_view, TByteBuffer&) {});
        return;
    }
    // The lines lie in order in one buffer, so one search for '%' serves all.
    const std::string_view first = lines[0], last = lines[lines.Count() - 1];
    const char* const textEnd = last.data() + last.size();
    const void* hit = std::memchr(first.data(), '%', textEnd - first.data());
    const char* percent = hit ? static_cast<const char*>(hit) : textEnd;

    TParameterCounter counter;
    replace([&](std::string_view line, TByteBuffer& out) {
        if (ResetsCounter(line))
            counter.Reset();
        if (percent >= line.data() + line.size()) // most lines hold no '%'
            out.append(line);
        else
            RenumberLine(line, percent, textEnd, counter, out, positional);
    });
}

} // namespace

void RenumberPlaceholders(TStringList& lines, TPositionalForms positional)
{
    Renumber(lines, positional, [&](auto&& write) { lines.ReplaceAll(write); });
}

void RenumberPlaceholders(const TStringList& lines, TFileStream& output, TPositionalForms positional)
{
    Renumber(lines, positional, [&](auto&& write) { lines.SaveReplaced(write, output); });
}
