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
    EXPECT_EQ(plain.action, TCommandLine::TAction::caConvert);
    EXPECT_TRUE(plain.options.PassAlone());
    EXPECT_EQ(plain.options.backupSuffix, "");

    const TCommandLine all = ParseCommandLine(
        {"--positional", "--line-breaks", "lf", "--keep-no-c-format", "--format-flags", "-b", "a.po", "b.po"});
    EXPECT_EQ(all.action, TCommandLine::TAction::caConvert) << all.problem;
    EXPECT_EQ(all.options.positional, TPositionalForms::pfNumbered);
    EXPECT_EQ(all.options.lineBreaks, TLineBreaks::lbLf);
    EXPECT_TRUE(all.options.keepNoCFormat);
    EXPECT_TRUE(all.options.formatFlags);
    EXPECT_EQ(all.options.backupSuffix, "~");
    EXPECT_EQ(all.files, (std::vector<std::string>{"a.po", "b.po"}));

    // The last of an option given twice wins; the value after "--line-breaks"
    // is its argument, not a file.
    const TCommandLine again = ParseCommandLine(
        {"--backup=.bak", "--line-breaks=lf", "--line-breaks", "crlf", "--backup", "a.po", "b.po"});
    EXPECT_EQ(again.options.lineBreaks, TLineBreaks::lbCrLf);
    EXPECT_EQ(again.options.backupSuffix, "~");
    EXPECT_EQ(again.files.size(), 2u);

    const TCommandLine ended = ParseCommandLine({"--", "--backup", "-b"});
    EXPECT_EQ(ended.options.backupSuffix, "");
    EXPECT_EQ(ended.files, (std::vector<std::string>{"--backup", "-b"}));
}

} // namespace
