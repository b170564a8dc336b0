// The renumbering rule: which bytes are replaced, and how the counter is
// carried from line to line and reset.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/ParameterCounter.h"
#include "convert/RenumberPlaceholders.h"
#include "platform/rtl/strings.h"

using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

// Hands the lines to the list overload as one list and reads them back after it has changed that
// list in place. One counter runs through the whole call, so a case about carrying or resetting
// needs all its lines in one call; a second call starts again at 1.
Lines Renumber(const Lines& lines, TPositionalForms positional = TPositionalForms::pfKept)
{
    TStringList list;
    for (const std::string& line : lines)
        list.Add(line);
    RenumberPlaceholders(list, positional);
    Lines result;
    // Builds a std::string of its own for each item, so the result doesn't depend on the list,
    // which ends with this function.
    for (std::size_t i = 0; i < list.Count(); ++i)
        result.emplace_back(list[i]);
    return result;
}

// The texts are std::string rather than const char* because some rows hold a NUL byte, which would
// end a C string early. `name` becomes part of the test's name, so it must be unique in its table
// and made of letters and digits.
struct LineCase {
    const char* name;
    std::string line, renumbered;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int times)
{
    std::string result;
    while (times-- > 0)
        result += s;
    return result;
}

// "%1 %2 ... %last ".
std::string NumberedUpTo(int last)
{
    // Each number is followed by a space, the last one too, to match Repeat("%s ", n): for 2 the
    // result is "%1 %2 ".
    std::string result;
    for (int i = 1; i <= last; ++i)
        result += "%" + std::to_string(i) + " ";
    return result;
}

// Each line alone, so the counter starts at 1.
const LineCase kLineCases[] = {
    {"S", "%s", "%1"},
    {"D", "%d", "%1"},
    {"C", "%c", "%1"},
    {"Adjacent", "%s%s", "%1%2"},
    {"ReplacedByteStillPrecedesTheNext", "%ss%sd", "%1s%2d"},
    {"EscapedPercentBeforeS", "%%s", "%%1"},
    {"ThreePercents", "%%%s", "%%%1"},
    {"EscapedPercentAlone", "100%% sure", "100%% sure"},
    {"OtherConversionsKept", "%5d %ld %i %u %x %f %S %D %C %1$s %.*s", "%5d %ld %i %u %x %f %S %D %C %1$s %.*s"},
    {"PercentAtEnd", "50%", "50%"},
    {"LettersWithoutPercent", "dcs sdc", "dcs sdc"},
    {"Mixed", "%d of %c%%", "%1 of %2%%"},
    {"NulBetweenPlaceholders", "%s\0%s"s, "%1\0%2"s},
    {"NulBreaksAPair", "%\0s"s, "%\0s"s},
    {"Utf8AroundPlaceholders", "\xC3\xA9t\xC3\xA9 %s \xC3\xA0 %d", "\xC3\xA9t\xC3\xA9 %1 \xC3\xA0 %2"},
    {"MultiDigitNumbers", Repeat("%s", 12), "%1%2%3%4%5%6%7%8%9%10%11%12"},
    {"ThousandsAndMore", Repeat("%s ", 1001), NumberedUpTo(1001)},
};

class RenumberLine : public testing::TestWithParam<LineCase> {};

TEST_P(RenumberLine, ReplacesOnlyDCSAfterAPercent)
{
    // Comparing whole lists also shows a line that was added or lost.
    EXPECT_EQ(Renumber({GetParam().line}), Lines{GetParam().renumbered});
}

INSTANTIATE_TEST_SUITE_P(Cases, RenumberLine, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return info.param.name; });

// Both lists have one item per line, in the same order, since renumbering neither joins nor splits
// lines.
struct LinesCase {
    const char* name;
    Lines lines, renumbered;
};
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

// A line resets the counter only if its very first bytes are msgid or msgstr in lower case,
// whatever follows them, and it does so before its own placeholders are numbered. In
// AnyPrefixMatchResets, "msgidx %s" therefore starts at 1, the plain "%s" after it gets 2, and
// "msgstrings %s" starts at 1 again.
const LinesCase kCounterCases[] = {
    {"CarriedAcrossLinesFromTheStart", {"%s", "\"%s\"", "%d"}, {"%1", "\"%2\"", "%3"}},
    {"MsgidAndMsgstrReset",
     {"msgid \"%s %s\"", "msgstr \"%s\"", "\"%s\""},
     {"msgid \"%1 %2\"", "msgstr \"%1\"", "\"%2\""}},
    {"ResetBeforeTheLinesOwnPlaceholders", {"%s %s", "msgid \"%s\""}, {"%1 %2", "msgid \"%1\""}},
    {"PluralKeywordsReset",
     {"msgid \"%d file\"", "msgid_plural \"%d files\"", "msgstr[0] \"%d\"", "msgstr[1] \"%d\""},
     {"msgid \"%1 file\"", "msgid_plural \"%1 files\"", "msgstr[0] \"%1\"", "msgstr[1] \"%1\""}},
    {"AnyPrefixMatchResets", {"%s", "msgidx %s", "%s", "msgstrings %s"}, {"%1", "msgidx %1", "%2", "msgstrings %1"}},
    {"MsgctxtContinues", {"msgid \"%s\"", "msgctxt \"%s\""}, {"msgid \"%1\"", "msgctxt \"%2\""}},
    {"CommentContinues", {"msgstr \"%s\"", "# %s is a path"}, {"msgstr \"%1\"", "# %2 is a path"}},
    {"ObsoleteEntryContinues",
     {"msgid \"%s\"", "#~ msgid \"%s\"", "#~ msgstr \"%s\""},
     {"msgid \"%1\"", "#~ msgid \"%2\"", "#~ msgstr \"%3\""}},
    {"IndentedKeywordContinues",
     {"msgid \"%s\"", "  msgid \"%s\"", "\tmsgstr \"%s\""},
     {"msgid \"%1\"", "  msgid \"%2\"", "\tmsgstr \"%3\""}},
    {"CaseMatters", {"msgid %s", "MSGID %s", "Msgstr %s"}, {"msgid %1", "MSGID %2", "Msgstr %3"}},
    {"ShortPrefixesContinue",
     {"msgid %s", "msgi %s", "msgst %s", "msg %s"},
     {"msgid %1", "msgi %2", "msgst %3", "msg %4"}},
    {"ByteOrderMarkBeforeKeywordContinues", {"%s", "\xEF\xBB\xBFmsgid \"%s\""}, {"%1", "\xEF\xBB\xBFmsgid \"%2\""}},
    {"PercentEndingALineDoesNotPairWithTheNext", {"50%", "s then %s", "%", "d"}, {"50%", "s then %1", "%", "d"}},
    {"EmptyLinesKeepTheCount", {"%s", "", "", "%s"}, {"%1", "", "", "%2"}},
};

class RenumberCounter : public testing::TestWithParam<LinesCase> {};

TEST_P(RenumberCounter, CarriesAndResets) { EXPECT_EQ(Renumber(GetParam().lines), GetParam().renumbered); }

INSTANTIATE_TEST_SUITE_P(Cases, RenumberCounter, testing::ValuesIn(kCounterCases),
                         [](const auto& info) { return info.param.name; });

// Six consecutive lines of a catalogue, with the counter after each line:
// 1, 3, 1, 2, 3, 3.
TEST(RenumberWorkedExample, ConvertsTheSixLines)
{
    // The counter holds the number to be given next, so it stands at 3 after a line with %1 and
    // %2. The expected Lines are in parentheses because the preprocessor would otherwise split the
    // macro's arguments at the commas between the braces.
    EXPECT_EQ(Renumber({
                  "#, c-format",
                  "msgid \"Copy %s to %s\"",
                  "msgstr \"\"",
                  "\"Copier %s\"",
                  "\"vers %s\"",
                  "msgid \"%d of %c%%\"",
              }),
              (Lines{
                  "#, c-format",
                  "msgid \"Copy %1 to %2\"",
                  "msgstr \"\"",
                  "\"Copier %1\"",
                  "\"vers %2\"",
                  "msgid \"%1 of %2%%\"",
              }));
}

// With positional forms numbered: %N$s, %N$d and %N$c become %N, the counter
// going on for the plain ones only.
const LinesCase kPositionalCases[] = {
    {"Reordered", {"msgid \"%1$s on %2$s\"", "msgstr \"%2$s op %1$s\""}, {"msgid \"%1 on %2\"", "msgstr \"%2 op %1\""}},
    {"EachLetter", {"%1$d %2$c %3$s"}, {"%1 %2 %3"}},
    {"MultiDigit", {"%10$s %123$d"}, {"%10 %123"}},
    {"NoNumberZeroOrLeadingZero", {"%0$s %$s %01$s"}, {"%0$s %$s %01$s"}},
    {"OtherFormsLeft", {"%1$5d %2$ld %1$u %1$S %1$.*s %1$"}, {"%1$5d %2$ld %1$u %1$S %1$.*s %1$"}},
    // The second '%' of "%%" starts a placeholder, as it does before an s.
    {"EscapedPercentBefore", {"%%1$s %%s"}, {"%%1 %%1"}},
    {"MixedWithPlainOnOneLine", {"%s %2$s %d"}, {"%1 %2 %2"}},
    {"AdjacentForms", {"%2$s%1$s%s"}, {"%2%1%1"}},
    {"ContinuationLines", {"msgstr \"\"", "\"%2$s \"", "\"%1$d %s\""}, {"msgstr \"\"", "\"%2 \"", "\"%1 %1\""}},
    {"DollarAtTheLineEnd", {"%1$", "s"}, {"%1$", "s"}},
};

class RenumberPositional : public testing::TestWithParam<LinesCase> {};

TEST_P(RenumberPositional, NumbersTheSDCForms)
{
    // A positional form keeps its own number and doesn't move the counter: in "%s %2$s %d" the %s
    // takes 1, %2$s becomes %2, and %d takes 2 as well, giving "%1 %2 %2".
    EXPECT_EQ(Renumber(GetParam().lines, TPositionalForms::pfNumbered), GetParam().renumbered);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenumberPositional, testing::ValuesIn(kPositionalCases),
                         [](const auto& info) { return info.param.name; });

// The option changes only lines with a positional form: every line of the
// tables above gives the same bytes with it, but the one that holds %1$s.
TEST(RenumberPositional, ChangesNothingElse)
{
    for (const LineCase& c : kLineCases) {
        const Lines numbered = Renumber({c.line}, TPositionalForms::pfNumbered);
        // Compared as a std::string, since == on two const char* would compare addresses. The row
        // is picked by its name, so renaming it in the table sends it to the other branch, which
        // expects %1$s to be kept.
        if (std::string(c.name) == "OtherConversionsKept")
            EXPECT_EQ(numbered, Lines{"%5d %ld %i %u %x %f %S %D %C %1 %.*s"});
        else
            EXPECT_EQ(numbered, Lines{c.renumbered}) << c.name;
    }
    // No row of this table holds a '$', so the results expected without the option apply
    // unchanged.
    for (const LinesCase& c : kCounterCases)
        EXPECT_EQ(Renumber(c.lines, TPositionalForms::pfNumbered), c.renumbered) << c.name;
}

TEST(RenumberList, LeavesAnEmptyListEmpty)
{
    TStringList list;
    // Called without the second argument, so this also covers its default.
    RenumberPlaceholders(list);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.GetText(), "");
}

// The text kept in step with the number, across every carry.
TEST(ParameterCounter, TextIsTheDecimalNumber)
{
    TParameterCounter counter;
    // ASSERT stops at the first wrong number instead of reporting up to a million. The range takes
    // in each growth in length up to seven digits, such as 9 to 10 and 999999 to 1000000.
    for (int n = 1; n <= 1000000; ++n, counter.Next())
        ASSERT_EQ(counter.Text(), std::to_string(n));
    counter.Next();
    // The counter stands at 1000002 here, so the reset has to shorten a seven-digit text to a
    // single digit.
    counter.Reset();
    EXPECT_EQ(counter.Text(), "1");
}

TEST(ParameterCounter, WrapsRoundLikeASigned32BitNumber)
{
    TParameterCounter counter;
    // Starts 47 steps below the largest signed 32-bit number, so that the wrap is reached without
    // counting through the whole range.
    counter.Reset(2147483600);
    for (long long n = 2147483600; n < 2147483647; ++n, counter.Next())
        ASSERT_EQ(counter.Text(), std::to_string(n));
    // The loop's last step moved the counter on to this value without checking it.
    EXPECT_EQ(counter.Text(), "2147483647");
    counter.Next();
    EXPECT_EQ(counter.Text(), "-2147483648");
    // Below zero the digits count down as the number rises, from 2147483648 to 2147483647, so
    // adding one to the decimal text would give the wrong result here.
    counter.Next();
    EXPECT_EQ(counter.Text(), "-2147483647");
}

} // namespace
