/*
 * Walks one line from '%' to '%', trying the renumbering's forms first, then a literal percent,
 * then the wider printf grammar, so a form known to both counts as renumbered. The results hold
 * views into the line's own bytes, so they are valid only while those bytes stay in place.
 */
#include "convert/Placeholders.h"

#include <cstring>

#include "convert/CatalogueRule.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the renumbering's placeholder at the '%' at `at`, or 0.
std::size_t RenumberedLength(const char* at, const char* end, TPositionalForms positional)
{
    if (end - at >= 2 && IsRenumberedLetter(at[1]))
        return 2;
    return positional == TPositionalForms::pfNumbered ? PositionalFormLength(at, end) : 0;
}

const char* SkipDigits(const char* at, const char* end)
{
    while (at != end && IsDigit(*at))
        ++at;
    return at;
}

// A width or precision: digits, or '*' with an optional argument number.
const char* SkipCount(const char* at, const char* end)
{
    if (at != end && *at == '*') {
        const char* digits = SkipDigits(at + 1, end);
        // Digits belong to the star only when '$' closes them: "*2$" is taken whole, but of "*5"
        // only the star, and the '5' left over then makes "%*5d" fail as a form.
        return digits != at + 1 && digits != end && *digits == '$' ? digits + 1 : at + 1;
    }
    return SkipDigits(at, end);
}

// The printf form at the '%' at `at` other than %%: its length, or 0. A
// space flag is not taken, so that "50% done" holds no placeholder.
std::size_t PrintfFormLength(const char* at, const char* end, std::string_view& number)
{
    const char* p = at + 1;
    // Digits without a '$' are left unread here, to be taken again as flags and width: in "%05d"
    // the '0' is a flag and the '5' the width.
    if (const char* digits = SkipDigits(p, end); digits != p && digits != end && *digits == '$') {
        number = {p, static_cast<std::size_t>(digits - p)};
        p = digits + 1;
    }
    // strchr also matches the terminating NUL of its set, so a NUL byte in the line has to be
    // ruled out separately.
    while (p != end && std::strchr("-+#0'I", *p) != nullptr && *p != '\0')
        ++p;
    p = SkipCount(p, end);
    if (p != end && *p == '.')
        p = SkipCount(p + 1, end);
    // The doubled letters come before the single ones: were "h" tried first, "%hhd" would stop at
    // its second 'h' and be refused.
    for (const char* length : {"hh", "ll", "h", "l", "L", "q", "j", "z", "Z", "t"}) {
        const std::size_t size = std::strlen(length);
        if (static_cast<std::size_t>(end - p) >= size && std::memcmp(p, length, size) == 0) {
            p += size;
            break;
        }
    }
    if (p != end && *p == '<') { // gettext's notation of <inttypes.h> macros: %<PRIu64>
        // Only a macro name: "%<b>" and a plural formula's "n%10<=4 ... >" are text.
        if (end - p < 4 || std::memcmp(p + 1, "PRI", 3) != 0)
            return 0;
        const char* name = p + 4;
        while (name != end && (IsDigit(*name) || *name == '_' || ((*name | 0x20) >= 'a' && (*name | 0x20) <= 'z')))
            ++name;
        return name != p + 4 && name != end && *name == '>' ? static_cast<std::size_t>(name + 1 - at) : 0;
    }
    if (p == end || *p == '\0' || std::strchr("diouxXeEfFgGaAcCsSpnm", *p) == nullptr)
        return 0;
    return static_cast<std::size_t>(p + 1 - at);
}

} // namespace

std::vector<TPlaceholder> PlaceholdersOf(std::string_view line, TPositionalForms positional)
{
    std::vector<TPlaceholder> found;
    PlaceholdersOf(line, positional, found);
    return found;
}

void PlaceholdersOf(std::string_view line, TPositionalForms positional, std::vector<TPlaceholder>& found)
{
    found.clear();
    const char* const end = line.data() + line.size();
    const char* at = line.data();
    while ((at = static_cast<const char*>(std::memchr(at, '%', end - at))) != nullptr) {
        if (const std::size_t length = RenumberedLength(at, end, positional)) {
            // A positional form has at least four bytes, so length 2 means a bare letter.
            // Otherwise '%', '$' and the letter are taken off: "%12$s" has length 5 and number
            // "12".
            const std::string_view number = length == 2 ? std::string_view{} : std::string_view{at + 1, length - 3};
            found.push_back({TPlaceholder::TKind::pkRenumbered, {at, length}, at[length - 1], number});
            at += length;
        } else if (end - at >= 2 && at[1] == '%') {
            // In "%%s" only the first '%' is passed, so the next turn finds "%s"; in "%%5d" both
            // are, and no placeholder is found.
            at += RenumberedLength(at + 1, end, positional) != 0 ? 1 : 2;
        } else {
            std::string_view number;
            if (const std::size_t form = PrintfFormLength(at, end, number)) {
                found.push_back({number.empty() ? TPlaceholder::TKind::pkOther : TPlaceholder::TKind::pkPositional,
                                 {at, form},
                                 at[form - 1],
                                 number});
                at += form;
            } else {
                // Only the '%' is passed, since a refused form may hold another: "%5%d" still
                // yields "%d".
                ++at;
            }
        }
    }
}
