/*
 * Feeds malformed template texts to ParseTemplate and checks the exact error for each one. A table
 * pairs a text with its full message, and one parameterized test runs every row, comparing the
 * exception's message, what(), file name and line. The line number is never listed separately: it
 * is checked against the prefix of the expected message. A last test shows that the error can also
 * be caught as the general Exception.
 */
#include <gtest/gtest.h>

#include "platform/rtl/templates.h"

namespace {

// One malformed text and the complete message it must give, including the "bad.tmpl(line): "
// prefix.
struct BadCase {
    std::string text;
    // For surrogate errors the message quotes the whole run of adjacent # codes, not just the bad
    // one: #55357#65 is quoted in full. A quoted piece or a '+' ends the run, so
    // 'a'#$D83D'b'#$DE00 quotes only #$D83D.
    std::string message;
};

const BadCase kBadCases[] = {
    // No object, or something other than one, at the top.
    {"", "bad.tmpl(1): 'object' expected"},
    {"\n// only a comment\n", "bad.tmpl(3): 'object' expected"},
    {"Left = 1\n", "bad.tmpl(1): 'object' expected"},
    {"object A: TA\nend\nobject B: TB\nend\n", "bad.tmpl(3): text after the final 'end'"},
    {"object A: TA\nend\n  x\n", "bad.tmpl(3): text after the final 'end'"},

    // A missing end names the object left open.
    {"object A: TA\n  Left = 1\n", "bad.tmpl(1): 'end' missing for object A"},
    {"object A: TA\n  object B: TB\n    Left = 1\n", "bad.tmpl(2): 'end' missing for object B"},

    // Object headers.
    {"object A TA\nend\n", "bad.tmpl(1): ':' expected"},
    {"object : TA\nend\n", "bad.tmpl(1): component name expected"},
    {"object A:\n  TA\nend\n", "bad.tmpl(1): class name expected"},
    {"object A.B: TA\nend\n", "bad.tmpl(1): component name expected"},
    {"object A: TA extra\nend\n", "bad.tmpl(1): end of line expected"},
    {"object A: TA\n  object B: 'x'\n  end\nend\n", "bad.tmpl(2): class name expected"},

    // Properties and values.
    {"object A: TA\n  Left 5\nend\n", "bad.tmpl(2): '=' expected"},
    {"object A: TA\n  = 5\nend\n", "bad.tmpl(2): property, 'object' or 'end' expected"},
    {"object A: TA\n  Left =\n  5\nend\n", "bad.tmpl(2): value expected"},
    {"object A: TA\n  Left =\nend\n", "bad.tmpl(2): value expected"},
    {"object A: TA\n  Left = end\nend\n", "bad.tmpl(2): value expected"},
    {"object A: TA\n  Left = ]\nend\n", "bad.tmpl(2): value expected"},
    {"object A: TA\n  Left = 1 Top = 2\nend\n", "bad.tmpl(2): end of line expected"},
    {"object A: TA\n  Caption = 'a' b\nend\n", "bad.tmpl(2): end of line expected"},
    {"object A: TA\n  Width = 1.5\nend\n", "bad.tmpl(2): floating-point values are not supported"},
    {"object A: TA\n  Width = 12px\nend\n", "bad.tmpl(2): bad number '12p'"},
    {"object A: TA\n  Width = 9223372036854775808\nend\n", "bad.tmpl(2): integer out of range"},
    {"object A: TA\n  Color = $\nend\n", "bad.tmpl(2): hexadecimal digits expected after '$'"},
    {"object A: TA\n  Width = - 5\nend\n", "bad.tmpl(2): unexpected '-'"},
    {"object A: TA\n  Items = (1 2)\nend\n", "bad.tmpl(2): unexpected '('"},

    // Sets.
    {"object A: TA\n  Style = [fsBold\nend\n", "bad.tmpl(2): ',' expected"},
    {"object A: TA\n  Style = [fsBold,]\nend\n", "bad.tmpl(2): set element expected"},
    {"object A: TA\n  Style = [1]\nend\n", "bad.tmpl(2): set element expected"},
    {"object A: TA\n  Style = [a b]\nend\n", "bad.tmpl(2): ',' expected"},

    // Strings.
    {"object A: TA\n  Caption = 'abc\nend\n", "bad.tmpl(2): unterminated string"},
    {"object A: TA\n  Caption = 'it''s\nend\n", "bad.tmpl(2): unterminated string"},
    {"object A: TA\n  Caption = 'abc", "bad.tmpl(2): unterminated string"},
    {"object A: TA\n  Caption = 'a' +\n    'b' +\n    'c\nend\n", "bad.tmpl(4): unterminated string"},
    {"object A: TA\n  Caption = 'a' +\nend\n", "bad.tmpl(3): string expected after '+'"},
    {"object A: TA\n  Caption = #x\nend\n", "bad.tmpl(2): bad character code"},
    {"object A: TA\n  Caption = #1114112\nend\n", "bad.tmpl(2): bad character code"},
    // A surrogate code must be half of a pair: a high one directly followed by a low one.
    {"object A: TA\n  Caption = #$D83D\nend\n", "bad.tmpl(2): unpaired surrogate in #$D83D"},
    {"object A: TA\n  Caption = #$DE00\nend\n", "bad.tmpl(2): unpaired surrogate in #$DE00"},
    {"object A: TA\n  Caption = #$DE00#$D83D\nend\n", "bad.tmpl(2): unpaired surrogate in #$DE00#$D83D"},
    {"object A: TA\n  Caption = #$D83D#$D83D#$DE00\nend\n", "bad.tmpl(2): unpaired surrogate in #$D83D#$D83D#$DE00"},
    {"object A: TA\n  Caption = #55357#65\nend\n", "bad.tmpl(2): unpaired surrogate in #55357#65"},
    {"object A: TA\n  Caption = 'a'#$D83D'b'#$DE00\nend\n", "bad.tmpl(2): unpaired surrogate in #$D83D"},
    {"object A: TA\n  Caption = #$D83D +\n    #$DE00\nend\n", "bad.tmpl(2): unpaired surrogate in #$D83D"},
    {"object A: TA\n  Caption = 'x' +\n    #$DE00\nend\n", "bad.tmpl(3): unpaired surrogate in #$DE00"},
    {"object A: TA\n  Caption = #$1F600#$DE00\nend\n", "bad.tmpl(2): unpaired surrogate in #$1F600#$DE00"},

    // Garbage; lines counted over comments and every kind of line break.
    {"object A: TA\n  @\nend\n", "bad.tmpl(2): unexpected '@'"},
    {"object A: TA\n  Left = 1\x01\nend\n", "bad.tmpl(2): unexpected byte 0x01"},
    {"// c\r\nobject A: TA\r\n\r\n  Left = x y\r\nend\r\n", "bad.tmpl(4): end of line expected"},
    {"object A: TA\r\r  Left = ?\rend\r", "bad.tmpl(3): unexpected '?'"},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of BadCase.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.message; }

class TemplateParseBad : public testing::TestWithParam<BadCase> {};

TEST_P(TemplateParseBad, ReportsFileLineAndProblem)
{
    const BadCase& c = GetParam();
    try {
        ParseTemplate("bad.tmpl", c.text);
        // Reached only when nothing was thrown. FAIL returns from the test without throwing, so
        // the handler below does not run.
        FAIL() << "parsed without error";
    } catch (const ETemplateError& e) {
        EXPECT_EQ(e.message, c.message);
        EXPECT_STREQ(e.what(), c.message.c_str());
        EXPECT_EQ(e.fileName, "bad.tmpl");
        // Rebuilds the prefix from e.line and compares it with the expected message up to its
        // first colon. For "bad.tmpl(1): ':' expected" that cut gives "bad.tmpl(1):", as the colon
        // after the line number comes before any in the text.
        EXPECT_EQ("bad.tmpl(" + std::to_string(e.line) + "):", c.message.substr(0, c.message.find(':') + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TemplateParseBad, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             // Tests are named by position, so a row inserted in the middle
                             // renumbers those after it.
                             return "case" + std::to_string(info.index);
                         });

// The text lacks its 'end'. EXPECT_THROW catches by the named type, so this passes only while the
// parser's error is an Exception or derives from it.
TEST(TemplateParse, ErrorIsAnException) { EXPECT_THROW(ParseTemplate("x.tmpl", "object A: TA\n"), Exception); }

} // namespace
