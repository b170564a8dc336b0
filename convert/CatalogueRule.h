#pragma once
// The renumbering's rule in one place: which placeholders it numbers, and
// which lines set the count back to 1. The pass, the string-list form, the
// placeholder reader and the check all follow it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// %d, %c and %s are numbered in turn; every other conversion is left.
constexpr bool IsRenumberedLetter(char c) { return c == 'd' || c == 'c' || c == 's'; }

// A line that begins with one of these (at its first byte: a blank before
// it is not skipped) counts afresh; msgid_plural and msgstr[N] begin with them.
inline constexpr std::string_view kResetKeywords[] = {"msgid", "msgstr"};

// Compared byte by byte: a call to compare strings costs more than a
// keyword's few bytes, on every line.
constexpr bool ResetsCount(std::string_view line)
{
    for (const std::string_view keyword : kResetKeywords) {
        bool same = line.size() >= keyword.size();
        for (std::size_t i = 0; same && i < keyword.size(); ++i)
            same = line[i] == keyword[i];
        if (same)
            return true;
    }
    return false;
}

// A keyword as the 8-byte word a line's first bytes load into on a
// little-endian processor, and the mask of the bytes it covers, for the
// pass's compare without a branch.
struct TKeywordWord {
    std::uint64_t value, mask;
};
static_assert(std::endian::native == std::endian::little, "the keyword words are laid out little-endian");
constexpr TKeywordWord KeywordWord(std::string_view keyword)
{
    TKeywordWord word{0, 0};
    for (std::size_t i = 0; i < keyword.size() && i < 8; ++i) {
        word.value |= std::uint64_t{static_cast<unsigned char>(keyword[i])} << (8 * i);
        word.mask |= std::uint64_t{0xff} << (8 * i);
    }
    return word;
}
inline constexpr TKeywordWord kResetWords[] = {KeywordWord(kResetKeywords[0]), KeywordWord(kResetKeywords[1])};
static_assert(std::size(kResetKeywords) == 2 && kResetKeywords[0].size() <= 8 && kResetKeywords[1].size() <= 8,
              "the pass compares two keywords of up to a word each");
