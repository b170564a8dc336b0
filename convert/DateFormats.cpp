#include "convert/DateFormats.h"

#include <algorithm>
#include <cstring>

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

void TDateFormatReading::Add(std::string_view quoted, const std::vector<TPlaceholder>& placeholders, std::size_t line)
{
    auto next = placeholders.begin(); // placeholders are found left to right
    for (std::size_t at = 0; at < quoted.size();) {
        const char c = quoted[at];
        if (c == '\\') { // an escape is not a letter of the text
            letterRun_ = 0;
            at += 2;
            continue;
        }
        if (c != '%') {
            const bool letter = IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
            letters_ = letters_ || letter;
            letterRun_ = IsAsciiLetter(c) ? letterRun_ + 1 : 0;
            word_ = word_ || letterRun_ >= 4;
            ++at;
            continue;
        }
        letterRun_ = 0;
        if (at + 1 < quoted.size() && quoted[at + 1] == '%') {
            at += 2;
            continue;
        }
        while (next != placeholders.end() && next->text.data() < quoted.data() + at)
            ++next;
        const bool isPrintf = next != placeholders.end() && next->text.data() == quoted.data() + at;
        const std::size_t length = StrftimeLength(quoted, at);
        const std::string_view form = quoted.substr(at, length);
        if (isPrintf && next->text == "%d" && next->kind == TPlaceholder::TKind::pkRenumbered) {
            dayLine_ = dayLine_ != 0 ? dayLine_ : line;
        } else if (isPrintf && !(form.size() >= next->text.size() && form.starts_with(next->text))) {
            printfOnly_ = true; // %s, %lu, %02d, %1$s ... (but %Ey is not %E)
            at += next->text.size();
            continue;
        } else if (length != 0 && form.back() != 'd' && conversions_.size() < kShown &&
                   std::find(conversions_.begin(), conversions_.end(), form) == conversions_.end()) {
            conversions_.emplace_back(form);
        }
        at += length != 0 ? length : 1;
    }
}

bool TDateFormatReading::ReadsAsDateFormat() const
{
    return dayLine_ != 0 && !printfOnly_ && !word_ &&
           (conversions_.size() >= 2 || (conversions_.size() == 1 && !letters_));
}

std::string TDateFormatReading::Conversions() const
{
    std::string result;
    for (const std::string& conversion : conversions_)
        result += (result.empty() ? "" : ", ") + conversion;
    return result;
}
