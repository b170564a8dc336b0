#include "convert/DateFormats.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "convert/Placeholders.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The strftime conversions other than %d; printf has some of the letters too
// (%a, %e, %m, %p, %S), but no date format has %s, %c, %x, %o, %i, %f or %n.
constexpr const char* kDateLetters = "aAbBCDeFgGhHIjklmMpPrRSTuUVwWyYzZ";

// The length of the strftime conversion at the '%' at `at` (flags, width,
// an E or O modifier, a letter of kDateLetters or 'd'), or 0.
std::size_t StrftimeLength(std::string_view text, std::size_t at)
{
    std::size_t p = at + 1;
    if (p < text.size() && std::strchr("_-0^#", text[p]) != nullptr && text[p] != '\0')
        ++p;
    while (p < text.size() && IsDigit(text[p]))
        ++p;
    if (p < text.size() && (text[p] == 'E' || text[p] == 'O'))
        ++p;
    if (p < text.size() && text[p] != '\0' && (text[p] == 'd' || std::strchr(kDateLetters, text[p]) != nullptr))
        return p + 1 - at;
    return 0;
}

// Enough to judge and to show.
constexpr std::size_t kShown = 6;

} // namespace

TDateFormat ReadAsDateFormat(std::string_view text, TPositionalForms positional)
{
    const std::vector<TPlaceholder> placeholders = PlaceholdersOf(text, positional);
    std::vector<std::string_view> conversions; // distinct
    bool day = false, letters = false;
    std::size_t dayAt = 0, letterRun = 0;
    auto next = placeholders.begin(); // placeholders are found left to right
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '\\') { // an escape is not a letter of the text
            letterRun = 0;
            at += 2;
            continue;
        }
        if (c != '%') {
            letters = letters || IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
            letterRun = IsAsciiLetter(c) ? letterRun + 1 : 0;
            if (letterRun >= 4)
                return {}; // a word: a sentence
            ++at;
            continue;
        }
        letterRun = 0;
        if (at + 1 < text.size() && text[at + 1] == '%') {
            at += 2;
            continue;
        }
        while (next != placeholders.end() && next->text.data() < text.data() + at)
            ++next;
        const bool isPrintf = next != placeholders.end() && next->text.data() == text.data() + at;
        const std::size_t length = StrftimeLength(text, at);
        const std::string_view form = text.substr(at, length);
        if (isPrintf && next->text == "%d" && next->kind == TPlaceholder::TKind::pkRenumbered) {
            dayAt = day ? dayAt : at;
            day = true;
        } else if (isPrintf && !(form.size() >= next->text.size() && form.starts_with(next->text))) {
            return {}; // %s, %lu, %x, %1$s ... are printf's (but %Ey is not %E)
        } else if (length != 0 && form.back() != 'd' && conversions.size() < kShown &&
                   std::find(conversions.begin(), conversions.end(), form) == conversions.end()) {
            conversions.push_back(form);
        }
        at += length != 0 ? length : 1;
    }
    if (!day || conversions.empty() || (conversions.size() == 1 && letters))
        return {};
    TDateFormat result{true, dayAt, {}};
    for (const std::string_view conversion : conversions)
        result.conversions += (result.conversions.empty() ? "" : ", ") + std::string(conversion);
    return result;
}
