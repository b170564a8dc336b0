// The reading of ordinex-convert's arguments, in this process: the starts of
// long options among names that share them, and what each option sets.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CommandLine.h"

namespace {

TEST(LongOptionMatch, AStartOnlyOneNameHasNamesIt)
{
    const std::vector<std::string_view> names = {"check", "check-format", "crlf", "in-place"};
    const struct {
        std::string_view given, match;
        std::vector<std::string_view> candidates;
    } cases[] = {
        {"check", "check", {}}, // whole, though it begins another
        {"check-", "check-format", {}},
        {"i", "in-place", {}},
        {"cr", "crlf", {}},
        {"che", "", {"check", "check-format"}},
        {"c", "", {"check", "check-format", "crlf"}},
        {"checks", "", {}},
        {"x", "", {}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> candidates = {"left from before"};
        EXPECT_EQ(MatchLongOption(c.given, names, candidates), c.match) << c.given;
        EXPECT_EQ(candidates, c.candidates) << c.given;
    }
}

TEST(CommandLineOptions, EachOptionSetsItsPart)
{
    const TCommandLine plain = ParseCommandLine({"a.po", "b.po"});
    EXPECT_EQ(plain.Action, TCommandLine::TAction::caConvert);
    EXPECT_TRUE(plain.Options.PassAlone());
    EXPECT_EQ(plain.Options.backupSuffix, "");

    const TCommandLine all = ParseCommandLine(
        {"--positional", "--line-breaks", "lf", "--keep-no-c-format", "--format-flags", "-b", "a.po", "b.po"});
    EXPECT_EQ(all.Action, TCommandLine::TAction::caConvert) << all.Problem;
    EXPECT_EQ(all.Options.positional, TPositionalForms::pfNumbered);
    EXPECT_EQ(all.Options.lineBreaks, TLineBreaks::lbLf);
    EXPECT_TRUE(all.Options.keepNoCFormat);
    EXPECT_TRUE(all.Options.formatFlags);
    EXPECT_EQ(all.Options.backupSuffix, "~");
    EXPECT_EQ(all.Files, (std::vector<std::string>{"a.po", "b.po"}));

    // The last of an option given twice wins; the value after "--line-breaks"
    // is its argument, not a file.
    const TCommandLine again = ParseCommandLine(
        {"--backup=.bak", "--line-breaks=lf", "--line-breaks", "crlf", "--backup", "a.po", "b.po"});
    EXPECT_EQ(again.Options.lineBreaks, TLineBreaks::lbCrLf);
    EXPECT_EQ(again.Options.backupSuffix, "~");
    EXPECT_EQ(again.Files.size(), 2u);

    const TCommandLine ended = ParseCommandLine({"--", "--backup", "-b"});
    EXPECT_EQ(ended.Options.backupSuffix, "");
    EXPECT_EQ(ended.Files, (std::vector<std::string>{"--backup", "-b"}));
}

} // namespace
