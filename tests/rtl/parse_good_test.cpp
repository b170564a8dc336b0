/*
 * Parses well-formed template texts and checks the resulting tree. Most of the syntax is covered
 * by a table whose rows hold a text and the DumpTemplate output expected for it, so names, kinds,
 * values and line numbers are compared in one string. Separate tests look at the tree directly:
 * the UTF-8 made from character codes, the fields set for several kinds of value, and objects
 * nested 2000 deep.
 */
#include <gtest/gtest.h>

#include "platform/rtl/templates.h"
#include "tests/rtl/template_dump.h"

namespace {

// One well-formed text with the dump of its tree; the title serves only to identify the row in
// failure output.
struct GoodCase {
    const char* title;
    std::string text;
    std::string dump; // DumpTemplate of the parsed root
};

const GoodCase kGoodCases[] = {
    {"form with nested label",
     R"(object QMXForm: TQMXForm
  Left = 192
  Top = 103
  Caption = 'QMXForm'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Anchors = [akLeft, akTop, akRight]
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  OnShow = FormShow
  object Label1: TLabel
    Caption = 'It''s &here'
  end
end
)",
     "object QMXForm: TQMXForm @1\n"
     "  Left = int 192 @2\n"
     "  Top = int 103 @3\n"
     "  Caption = str <QMXForm> @4\n"
     "  Color = id clBtnFace @5\n"
     "  Font.Charset = id DEFAULT_CHARSET @6\n"
     "  Font.Height = int -11 @7\n"
     "  Font.Name = str <MS Sans Serif> @8\n"
     "  Font.Style = set {} @9\n"
     "  Anchors = set {akLeft,akTop,akRight} @10\n"
     "  OldCreateOrder = id False @11\n"
     "  Position = id poScreenCenter @12\n"
     "  PixelsPerInch = int 96 @13\n"
     "  TextHeight = int 13 @14\n"
     "  OnShow = id FormShow @15\n"
     "  object Label1: TLabel @16\n"
     "    Caption = str <It's &here> @17\n"},

    {"string forms",
     "object A: TA\n"
     "  Empty = ''\n"
     "  Quotes = ''''''\n"
     "  Codes = 'a'#13#10'b'#39\n"
     "  Hex = #$41'B'\n"
     "  Wide = #233\n"
     "  Utf8 = 'Gr\xC3\xBC\xC3\x9F'\n"
     "  Comment = '// not a comment'\n"
     "  Joined = 'one ' +\n"
     "    'two' + ' three'\n"
     "    +'!'\n"
     "  After = 1\n"
     "end\n",
     "object A: TA @1\n"
     "  Empty = str <> @2\n"
     "  Quotes = str <''> @3\n"
     "  Codes = str <a\r\nb'> @4\n"
     "  Hex = str <AB> @5\n"
     "  Wide = str <\xC3\xA9> @6\n"
     "  Utf8 = str <Gr\xC3\xBC\xC3\x9F> @7\n"
     "  Comment = str <// not a comment> @8\n"
     "  Joined = str <one two three!> @9\n"
     "  After = int 1 @12\n"},

    {"integers and identifiers",
     "object A: TA\n"
     "  Zero = 0\n"
     "  Negative = -42\n"
     "  HexColor = $00FF8000\n"
     "  Largest = 9223372036854775807\n"
     "  Smallest = -9223372036854775808\n"
     "  Flag = True\n"
     "  ActiveControl = feInput.edFilename\n"
     "  Constraints.MinHeight = 200\n"
     "  Single = [fsBold]\n"
     "end\n",
     "object A: TA @1\n"
     "  Zero = int 0 @2\n"
     "  Negative = int -42 @3\n"
     "  HexColor = int 16744448 @4\n"
     "  Largest = int 9223372036854775807 @5\n"
     "  Smallest = int -9223372036854775808 @6\n"
     "  Flag = id True @7\n"
     "  ActiveControl = id feInput.edFilename @8\n"
     "  Constraints.MinHeight = int 200 @9\n"
     "  Single = set {fsBold} @10\n"},

    {"inherited children, nesting, order, comments and keyword case",
     "// the main window\n"
     "inherited Form1: TForm1\n"
     "\n"
     "  Caption = 'Ordinex'\n"
     "  inherited pbOK: TButton\n"
     "    Left = 1 // moved\n"
     "  end\n"
     "  OBJECT feInput: TQMXFilenameEdit\n"
     "    Object edFilename: TEdit\n"
     "      object Inner: TPanel\n"
     "      End\n"
     "    end\n"
     "    Top = 8\n"
     "  END\n"
     "  Tag = 3\n"
     "  object Label1: TLabel\n"
     "  end\n"
     "end\n"
     "// trailing comment\n",
     "inherited Form1: TForm1 @2\n"
     "  Caption = str <Ordinex> @4\n"
     "  Tag = int 3 @15\n"
     "  inherited pbOK: TButton @5\n"
     "    Left = int 1 @6\n"
     "  object feInput: TQMXFilenameEdit @8\n"
     "    Top = int 8 @13\n"
     "    object edFilename: TEdit @9\n"
     "      object Inner: TPanel @10\n"
     "  object Label1: TLabel @16\n"},

    {"CR LF line breaks, tabs and a byte order mark",
     "\xEF\xBB\xBFobject A: TA\r\n\r\n\tLeft\t=\t5\r\n  Caption = 'x'\r\nend\r\n",
     "object A: TA @1\n"
     "  Left = int 5 @3\n"
     "  Caption = str <x> @4\n"},

    {"CR-only line breaks", "object A: TA\r  Left = 5\r\r  Top = 6\rend",
     "object A: TA @1\n"
     "  Left = int 5 @2\n"
     "  Top = int 6 @4\n"},
};

// Prints the title alone, so a failure does not spill the whole template text as the parameter.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.title; }

class TemplateParseGood : public testing::TestWithParam<GoodCase> {};

TEST_P(TemplateParseGood, ParsesToExpectedTree)
{
    const GoodCase& c = GetParam();
    TTemplate parsed = ParseTemplate("case.tmpl", c.text);
    EXPECT_EQ(parsed.fileName, "case.tmpl");
    // Comparing whole dumps also catches extra or misplaced nodes, which checks of single fields
    // would miss.
    EXPECT_EQ(DumpTemplate(parsed.root), c.dump);
}

INSTANTIATE_TEST_SUITE_P(Table, TemplateParseGood, testing::ValuesIn(kGoodCases),
                         [](const testing::TestParamInfo<GoodCase>& info) {
                             // The titles hold spaces and commas, which GoogleTest does not accept
                             // in test names, so the index is used.
                             return "case" + std::to_string(info.index);
                         });

// #codes are UTF-16 code units: a surrogate pair is one character in the UTF-8 text.
TEST(TemplateParse, CharacterCodesJoinSurrogatePairs)
{
    // A pair stands for 0x10000 + (high - 0xD800) * 0x400 + (low - 0xDC00). For #$D83D#$DE00 that
    // is 0x10000 + 0xF400 + 0x200 = 0x1F600.
    const struct {
        const char* value;
        // A std::string rather than a char pointer, so that the row for #0 can expect one NUL byte
        // instead of an empty text. Rows with a letter after the escapes split the literal,
        // because a 'b' right after \x80 would be read as another hexadecimal digit.
        std::string utf8;
    } cases[] = {
        {"#$D83D#$DE00", "\xF0\x9F\x98\x80"}, // U+1F600
        {"#55357#56832", "\xF0\x9F\x98\x80"}, // the same in decimal
        {"#$d83d#$de00", "\xF0\x9F\x98\x80"}, // lower-case digits
        {"#$D800#$DC00", "\xF0\x90\x80\x80"}, // U+10000, the first pair
        {"#$DBFF#$DFFF", "\xF4\x8F\xBF\xBF"}, // U+10FFFF, the last
        {"'a'#$D83D#$DE00'b'",
         "a\xF0\x9F\x98\x80"
         "b"},                                                            // between quoted pieces
        {"#$D83D#$DE00#$D83D#$DE01", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81"}, // two pairs in a row
        {"#65#$D83D#$DE00#66",
         "A\xF0\x9F\x98\x80"
         "B"},                                        // among plain codes
        {"#$1F600", "\xF0\x9F\x98\x80"},              // a code past U+FFFF
        {"#$D7FF#$E000", "\xED\x9F\xBF\xEE\x80\x80"}, // around the surrogates
        {"#0", std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        TTemplate parsed = ParseTemplate("codes.tmpl", std::string("object A: TA\n  S = ") + c.value + "\nend\n");
        // Must hold before properties[0] is read. A failure here ends the test, so the rows after
        // it are not tried.
        ASSERT_EQ(parsed.root.properties.size(), 1u) << c.value;
        EXPECT_EQ(parsed.root.properties[0].value.text, c.utf8) << c.value;
    }
}

// Reads the fields themselves rather than a dump, and checks that inherited belongs to the one
// object: the root has it, its child does not.
TEST(TemplateParse, InheritedFlagAndValueFieldsAreSetByKind)
{
    TTemplate parsed = ParseTemplate("t.tmpl",
                                     "inherited A: TA\n"
                                     "  object B: TB\n"
                                     "    S = 'x'\n"
                                     "    I = 7\n"
                                     "    E = [a, b]\n"
                                     "  end\n"
                                     "end\n");
    EXPECT_TRUE(parsed.root.inherited);
    ASSERT_EQ(parsed.root.children.size(), 1u);
    // Refers into parsed, so it is valid only while parsed lives and its children are left
    // unchanged.
    const TTemplateObject& b = parsed.root.children[0];
    EXPECT_FALSE(b.inherited);
    ASSERT_EQ(b.properties.size(), 3u);
    EXPECT_EQ(b.properties[0].value.kind, TTemplateValue::String);
    EXPECT_EQ(b.properties[0].value.text, "x");
    EXPECT_EQ(b.properties[1].value.kind, TTemplateValue::Integer);
    EXPECT_EQ(b.properties[1].value.integer, 7);
    // An integer value leaves the text field empty; the digits are not kept there.
    EXPECT_TRUE(b.properties[1].value.text.empty());
    EXPECT_EQ(b.properties[2].value.kind, TTemplateValue::Set);
    EXPECT_EQ(b.properties[2].value.items, (std::vector<std::string>{"a", "b"}));
}

// Builds objects C0 to C1999, each inside the one before, with one header per line and all the
// 'end' lines last.
TEST(TemplateParse, NestsDeeply)
{
    const int depth = 2000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "object C" + std::to_string(i) + ": TPanel\n";
    // Written before the first 'end', so it belongs to the innermost object.
    text += "Tag = 1\n";
    for (int i = 0; i < depth; ++i)
        text += "end\n";

    TTemplate parsed = ParseTemplate("deep.tmpl", text);
    const TTemplateObject* object = &parsed.root;
    // Starts at 1 because the root is already C0; after 1999 steps down, object points to C1999.
    for (int i = 1; i < depth; ++i) {
        ASSERT_EQ(object->children.size(), 1u) << "level " << i;
        object = &object->children[0];
    }
    EXPECT_EQ(object->name, "C" + std::to_string(depth - 1));
    EXPECT_EQ(object->line, depth);
    ASSERT_EQ(object->properties.size(), 1u);
    EXPECT_EQ(object->properties[0].line, depth + 1);
}

} // namespace
