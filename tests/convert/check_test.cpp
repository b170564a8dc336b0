// Checking a catalogue: whether it is converted, and the warnings on the
// entries whose placeholders the renumbering would give another meaning.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/CheckCatalogue.h"
#include "convert/EntryOptions.h"
#include "platform/rtl/bytescan.h"
#include "tests/convert/catalogue_variants.h"
#include "tests/support/test_files.h"

namespace {

using Lines = std::vector<std::string>;
// Under kKept a form such as %2$s stays as written and draws a warning. Under kNumbered it turns
// into %2 and is compared by the argument it names. So the msgstr "%2$s op %1$s" is warned of in
// the first mode, while in the second its order agrees with the msgid "%1$s on %2$s".
constexpr TPositionalForms kKept = TPositionalForms::pfKept;
constexpr TPositionalForms kNumbered = TPositionalForms::pfNumbered;

// Each finding as "LINE: warning: text", "note: text" or the text alone.
Lines Check(const std::string& text, TPositionalForms positional)
{
    // The findings keep the order in which CheckCatalogue returns them, so a test that compares
    // this list also pins that order.
    Lines result;
    for (const TCheckFinding& f : CheckCatalogue(text, positional)) {
        // There is no default branch: a kind without a case here would add nothing to the result,
        // and the tests built on this helper would not see it.
        switch (f.kind) {
        case TCheckFinding::TKind::fkWarning:
            result.push_back(std::to_string(f.line) + ": warning: " + f.text);
            break;
        // The line number of a note or of the verdict is dropped here, so these tables cannot tell
        // if it changes. Flat keeps it for the comparisons that need it.
        case TCheckFinding::TKind::fkNote:
            result.push_back("note: " + f.text);
            break;
        case TCheckFinding::TKind::fkNotConverted:
            result.push_back(f.text);
            break;
        }
    }
    return result;
}

// One row of the table: a catalogue's text, the mode to check it in, and the complete list of
// findings expected.
struct CheckCase {
    // This becomes part of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there, that is letters, digits and underscores.
    const char* name;
    TPositionalForms positional;
    std::string text;
    // Warnings come first, by line, then the "not converted" verdict, then the note on
    // placeholders of other kinds. An empty list means that the check must say nothing.
    Lines findings;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name with a failure;
// without it, the row would be shown as a dump of its raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// In the msgid %s is %1 and %d is %2, but the msgstr starts with its %d, which becomes %1 and so
// names the string. The strings from here to kOneForm must stay above kCheckCases: objects in one
// source file are initialized in the order they are defined, and the table's rows are built from
// them.
const std::string kSwappedWarning =
    "msgstr has %d, %s; msgid has %s, %d: after renumbering %1 and %2 would name each other's arguments";
// This hint ends a warning about positional forms only when they were left because of kKept. Under
// kNumbered a form that still stays, such as %1$5d, is reported without it, since the option would
// not help.
const std::string kLeftPositional = " (--positional turns %N$s, %N$d and %N$c into %N)";
// A plain pointer, so a row that joins it to a literal has to wrap it in std::string first; two
// char pointers cannot be added.
constexpr const char* kSwapped = "msgid \"%s has %d files\"\nmsgstr \"%d Dateien in %s\"\n";
const std::string kOneForm =
    "msgid \"\"\nmsgstr \"\"\n\"Language: ko\\n\"\n\"Plural-Forms: nplurals=1; plural=0;\\n\"\n\n";

// Numbers are given in order of appearance from each msgid or msgstr that starts its line. In "%d
// of %s0" the %s is the second placeholder, so it would become %2 and, with the 0 after it, read
// as %20. A plural form may leave out its count if no later number shifts: "%s hat eine Datei"
// passes against "%s has %d file", but "one file in %s" does not against "%d file in %s", as its
// %s would become %1, the msgid's %d. Outside plurals, leaving out an argument is a warning.
const CheckCase kCheckCases[] = {
    {"SwappedArguments",
     kKept,
     "msgid \"%s has %d files\"\nmsgstr \"%d Dateien in %s\"\n",
     {"2: warning: " + kSwappedWarning, "not converted (2 lines would change; the first is line 1)"}},
    {"SameOrder",
     kKept,
     "msgid \"%s has %d files\"\nmsgstr \"%s hat %d Dateien\"\n",
     {"not converted (2 lines would change; the first is line 1)"}},
    {"PositionalFormLeft",
     kKept,
     "\n\nmsgid \"%s on %s\"\nmsgstr \"%2$s op %1$s\"\n",
     {"4: warning: %2$s, %1$s are left as they are by the conversion" + kLeftPositional,
      "not converted (4 lines would change; the first is line 1)"}},
    {"OnlyOneLineChanges",
     kKept,
     "# header\r\nmsgid \"a\"\r\nmsgstr \"b\"\n",
     {"not converted (1 line would change: line 3)"}},
    // The msgid's numbers run over its continuation lines; so do the msgstr's.
    {"ContinuationLines",
     kKept,
     "msgid \"\"\n\"%s and \"\n\"%d\"\nmsgstr \"\"\n\"%d und \"\n\"%s\"\n",
     {"4: warning: " + kSwappedWarning, "not converted (6 lines would change; the first is line 1)"}},
    {"PluralFormsMayLeaveOutACountAtTheEnd",
     kKept,
     "msgid \"%s has %d file\"\nmsgid_plural \"%s has %d files\"\n"
     "msgstr[0] \"%s hat eine Datei\"\nmsgstr[1] \"%s hat %d Dateien\"\n",
     {"not converted (4 lines would change; the first is line 1)"}},
    {"PluralFormThatLeavesOutALeadingCount",
     kKept,
     "msgid \"%d file in %s\"\nmsgid_plural \"%d files in %s\"\nmsgstr[0] \"one file in %s\"\n",
     {"3: warning: msgstr[0] has %s; msgid has %d, %s: after renumbering %1 would be given msgid's %d argument "
      "in place of a %s, msgid's %2 would be left out",
      "not converted (3 lines would change; the first is line 1)"}},
    {"PluralFormThatReorders",
     kKept,
     "msgid \"%s: %d file\"\nmsgid_plural \"%s: %d files\"\nmsgstr[0] \"%s: %d Datei\"\nmsgstr[1] \"%d Dateien: %s\"\n",
     {"4: warning: msgstr[1] has %d, %s; msgid_plural has %s, %d: after renumbering %1 and %2 would name each "
      "other's arguments",
      "not converted (4 lines would change; the first is line 1)"}},
    {"SingularMayNotLeaveOut",
     kKept,
     "msgid \"%s of %s\"\nmsgstr \"%s\"\n",
     {"2: warning: msgstr has %s; msgid has %s, %s: after renumbering msgid's %2 would be left out",
      "not converted (2 lines would change; the first is line 1)"}},
    {"ArgumentTheMsgidLacks",
     kKept,
     "msgid \"Usage\"\nmsgstr \"Aufruf: %s\"\n",
     {"2: warning: msgstr has %s; msgid has none: after renumbering %1 would name an argument msgid does not have",
      "not converted (2 lines would change; the first is line 1)"}},
    {"RetypedArgument",
     kKept,
     "msgid \"%s of %s\"\nmsgstr \"%s von %d\"\n",
     {"2: warning: msgstr has %s, %d; msgid has %s, %s: after renumbering %2 would be given msgid's %s argument "
      "in place of a %d",
      "not converted (2 lines would change; the first is line 1)"}},
    {"MsgctxtContinuesTheCounterButTheMsgidResets",
     kKept,
     "msgctxt \"menu %s\"\nmsgid \"%s of %d\"\nmsgstr \"%s von %d\"\n",
     {"not converted (3 lines would change; the first is line 1)"}},
    // An indented keyword is a keyword, but does not reset the counter.
    {"IndentedMsgstrContinuesTheCounter",
     kKept,
     "msgid \"%s\"\n  msgstr \"%s\"\n",
     {"2: warning: msgstr has %s; msgid has %s: after renumbering %2 would name an argument msgid does not have, "
      "msgid's %1 would be left out",
      "not converted (2 lines would change; the first is line 1)"}},
    {"ObsoleteEntriesAndCommentsAreNotLookedAt",
     kKept,
     "#. %1$s is a name\n#~ msgid \"%s has %d files\"\n#~ msgstr \"%d Dateien in %2$s\"\n",
     {"not converted (3 lines would change; the first is line 1)"}},
    {"FuzzyAndUntranslatedEntriesAreNotCompared",
     kKept,
     "#, fuzzy, c-format\nmsgid \"%s has %d files\"\nmsgstr \"%d Dateien in %s\"\n\n"
     "msgid \"%s of %s\"\nmsgstr \"\"\n",
     {"not converted (6 lines would change; the first is line 1)"}},
    {"CrLineBreaks",
     kKept,
     "# x\rmsgid \"%s has %d files\"\rmsgstr \"%d Dateien in %s\"\r",
     {"3: warning: " + kSwappedWarning, "not converted (3 lines would change; the first is line 1)"}},
    {"EmptyFile", kKept, "", {}},
    {"ConvertedFile", kKept, "msgid \"%1 has %2 files\"\r\nmsgstr \"%2 Dateien in %1\"\r\n", {}},
    {"ConvertedFileWithPositionalFormsPassesWithoutTheOption", kKept, "msgid \"%1 of %2\"\r\nmsgstr \"%2$s\"\r\n", {}},
    // "50% done" holds none; "%%d" holds a %d, as the renumbering has it.
    {"OtherKindsAreCountedInANote",
     kKept,
     "msgid \"%lu of %5d, 100%% %s\"\nmsgstr \"%lu von %5d, 100%% %s\"\n#. %x\nmsgid \"50% done %.*s %%d\"\n",
     {"not converted (4 lines would change; the first is line 1)",
      "note: 5 placeholders of other kinds (%lu, %5d, %.*s) are left as they are"}},
    {"InttypesMacros",
     kKept,
     "msgid \"%<PRIuMAX> bytes in %s\"\nmsgstr \"%2$s: %1$<PRIuMAX>\"\n",
     {"2: warning: %2$s, %1$<PRIuMAX> are left as they are by the conversion" + kLeftPositional,
      "not converted (2 lines would change; the first is line 1)",
      "note: 1 placeholder of another kind (%<PRIuMAX>) is left as it is"}},
    // By argument number, as the positional forms are converted too.
    {"PositionalReordered",
     kNumbered,
     "msgid \"%1$s on %2$s\"\nmsgstr \"%2$s op %1$s\"\n",
     {"not converted (2 lines would change; the first is line 1)"}},
    {"PositionalAgainstPlain",
     kNumbered,
     "msgid \"%s on %d\"\nmsgstr \"%2$d op %1$s\"\n",
     {"not converted (2 lines would change; the first is line 1)"}},
    {"PositionalRetyped",
     kNumbered,
     "msgid \"%s von %d\"\nmsgstr \"%1$d von %2$s\"\n",
     {"2: warning: msgstr has %1$d, %2$s; msgid has %s, %d: after renumbering %1 and %2 would name each other's "
      "arguments",
      "not converted (2 lines would change; the first is line 1)"}},
    {"PositionalNumberTheMsgidLacks",
     kNumbered,
     "msgid \"%s on %s\"\nmsgstr \"%1$s op %3$s\"\n",
     {"2: warning: msgstr has %1$s, %3$s; msgid has %s, %s: after renumbering %3 would name an argument msgid "
      "does not have, msgid's %2 would be left out",
      "not converted (2 lines would change; the first is line 1)"}},
    {"PositionalNumbersBeyondTheCountOfArguments",
     kNumbered,
     "msgid \"%1$s of %5$s\"\nmsgstr \"%5$s von %1$s\"\n\nmsgid \"%s\"\nmsgstr \"%12$s\"\n",
     {"5: warning: msgstr has %12$s; msgid has %s: after renumbering %12 would name an argument msgid does not have, "
      "msgid's %1 would be left out",
      "not converted (5 lines would change; the first is line 1)"}},
    {"PositionalMixedWithPlain",
     kNumbered,
     "msgid \"%s on %s\"\nmsgstr \"%2$s op %s\"\n",
     {"2: warning: plain %s and positional %2$s on one line: printf takes one kind or the other",
      "not converted (2 lines would change; the first is line 1)"}},
    {"PositionalWithWidthStillLeft",
     kNumbered,
     "msgid \"%5d of %s\"\nmsgstr \"%2$s: %1$5d\"\n",
     {"2: warning: %1$5d is left as it is by the conversion",
      "not converted (2 lines would change; the first is line 1)",
      "note: 1 placeholder of another kind (%5d) is left as it is"}},
    // Mended findings, each from a real catalogue's entry.
    {"HeaderFormulaAndTextAfterAPercentAreNoPlaceholders",
     kKept,
     "msgid \"\"\nmsgstr \"\"\n\"Plural-Forms: nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 \"\n"
     "\"&& n%100<=10 ? 3 : n%100>=11 ? 4 : 5;\\n\"\n\nmsgid \"Bold: %<b>%s%</b>\"\n",
     {"not converted (6 lines would change; the first is line 1)"}},
    {"FuzzyObsoleteEntryLeavesTheNextOneCompared",
     kKept,
     "#, fuzzy\n#~ msgid \"%s has %d files\"\n#~ msgstr \"%s hat %d Dateien\"\n\n" + std::string(kSwapped),
     {"6: warning: " + kSwappedWarning, "not converted (6 lines would change; the first is line 1)"}},
    {"DigitAfterAPlaceholder",
     kKept,
     "msgid \"%d of %s0 files\"\nmsgstr \"%d von %s0 Dateien\"\n",
     {"1: warning: %s0 would become %20: the digit after %s would join its number",
      "2: warning: %s0 would become %20: the digit after %s would join its number",
      "not converted (2 lines would change; the first is line 1)"}},
    {"DigitAfterAPositionalFormTheOptionTurns",
     kNumbered,
     "msgid \"%1$s0 files\"\nmsgstr \"%1$s0 Dateien\"\n",
     {"1: warning: %1$s0 would become %10: the digit after %1$s would join its number",
      "2: warning: %1$s0 would become %10: the digit after %1$s would join its number",
      "not converted (2 lines would change; the first is line 1)"}},
    {"DigitAfterAPositionalFormLeftAsItIs",
     kKept,
     "msgid \"%1$s0 files\"\n",
     {"1: warning: %1$s is left as it is by the conversion" + kLeftPositional,
      "not converted (1 line would change: line 1)"}},
    {"DateFormatWarnedAtTheLineOfItsDay",
     kKept,
     "msgid \"\"\n\"%m/%d/%y\"\nmsgstr \"%d.%m.%Y\"\n",
     {"2: warning: msgid reads as a date or time format (%d beside %m, %y): the conversion would turn its %d, the "
      "day of the month, into %1",
      "3: warning: msgstr reads as a date or time format (%d beside %m, %Y): the conversion would turn its %d, the "
      "day of the month, into %1",
      "not converted (3 lines would change; the first is line 1)"}},
    {"OnePluralFormIsComparedWithMsgidPlural",
     kKept,
     kOneForm + "msgid \"The bundle contains this ref:\"\nmsgid_plural \"The bundle contains these %d refs:\"\n"
                "msgstr[0] \"번들에 다음 레퍼런스 %d개가 있습니다:\"\n",
     {"not converted (8 lines would change; the first is line 1)"}},
    {"SingularFormIsComparedWithMsgid",
     kKept,
     "msgid \"The bundle contains this ref:\"\nmsgid_plural \"The bundle contains these %d refs:\"\n"
     "msgstr[0] \"Das Bündel enthält %d Referenz:\"\n",
     {"3: warning: msgstr[0] has %d; msgid has none: after renumbering %1 would name an argument msgid does not "
      "have",
      "not converted (3 lines would change; the first is line 1)"}},
    {"FormsMaySpellOutTheOnlyPlaceholderEvenAString",
     kKept,
     "msgid \"%s byte\"\nmsgid_plural \"%s bytes\"\nmsgstr[0] \"صفر بايت\"\nmsgstr[1] \"بايت واحد\"\n"
     "msgstr[2] \"%s بايت\"\n",
     {"not converted (5 lines would change; the first is line 1)"}},
    {"FormMayNotDropOneOfTwoStrings",
     kKept,
     "msgid \"%s: File shrank by %s byte\"\nmsgid_plural \"%s: File shrank by %s bytes\"\n"
     "msgstr[0] \"%s: Datei ist um ein Byte geschrumpft.\"\n",
     {"3: warning: msgstr[0] has %s; msgid has %s, %s: after renumbering msgid's %2 would be left out",
      "not converted (3 lines would change; the first is line 1)"}},
    {"PlaceholderOfAnotherKindInPlaceOfTheNumber",
     kKept,
     "msgid \"Opening %d Item\"\nmsgid_plural \"Opening %d Items\"\nmsgstr[0] \"يجري فتح عنصر\"\n"
     "msgstr[1] \"يجري فتح %Id عناصر\"\n",
     {"4: warning: msgstr[1] has none; msgid_plural has %d: after renumbering msgid_plural's %1 would be left out "
      "(%Id stands in its place and is left as it is)",
      "not converted (4 lines would change; the first is line 1)",
      "note: 1 placeholder of another kind (%Id) is left as it is"}},
    {"PlaceholderOfAnotherKindTheMsgidHasToo",
     kKept,
     "msgid \"Dynamic info segment at offset %#<PRIx64> contains %d entry:\\n\"\n"
     "msgid_plural \"Dynamic info segment at offset %#<PRIx64> contains %d entries:\\n\"\n"
     "msgstr[0] \"Segmentul de informații dinamice de la poziția %#<PRIx64> conține o intrare:\\n\"\n",
     {"not converted (3 lines would change; the first is line 1)",
      "note: 3 placeholders of other kinds (%#<PRIx64>) are left as they are"}},
    // Of two %d, the count is the one before the word the plural changes.
    {"FormThatSpellsOutTheCountBeforeAnotherNumber",
     kKept,
     "msgid \"attempt to read %d byte of data in to %d sized variable\"\n"
     "msgid_plural \"attempt to read %d bytes of data in to %d sized variable\"\n"
     "msgstr[0] \"citi un octet de date într-o variabilă de dimensiune %d\"\n",
     {"3: warning: msgstr[0] has %d; msgid has %d, %d: after renumbering msgid's %2 would be left out",
      "not converted (3 lines would change; the first is line 1)"}},
    {"FormThatSpellsOutTheLastCount",
     kKept,
     "msgid \"Opcode %d has %d arg\"\nmsgid_plural \"Opcode %d has %d args\"\n"
     "msgstr[0] \"Codul operațional %d are un argument\"\nmsgstr[1] \"Codul operațional %d are două argumente\"\n",
     {"not converted (4 lines would change; the first is line 1)"}},
    {"FormThatSpellsOutTheCountMayNotShiftALaterNumber",
     kNumbered,
     "msgid \"%d file in %s\"\nmsgid_plural \"%d files in %s\"\nmsgstr[0] \"un fichier dans %2$s\"\n",
     {"3: warning: msgstr[0] has %2$s; msgid has %d, %s: after renumbering msgid's %1 would be left out",
      "not converted (3 lines would change; the first is line 1)"}},
};

// The fixture holds no state of its own; each test gets its row through GetParam.
class CheckCatalogueCases : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckCatalogueCases, ReportsWhatTheConversionWouldDo)
{
    // The lists are compared whole, so a surplus finding, a missing one, another order or a
    // changed word fails the row. Any change to a message's wording has to be made in the table
    // too.
    EXPECT_EQ(Check(GetParam().text, GetParam().positional), GetParam().findings);
}

// The lambda names each test after its row instead of its index, so a single row can be picked
// with a test filter and keeps its name when rows are added above it.
INSTANTIATE_TEST_SUITE_P(Cases, CheckCatalogueCases, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return info.param.name; });

// Date and time formats as catalogues have them warn; ordinary %d strings,
// and the formats of other printf-like functions, do not.
TEST(CheckCatalogue, DateFormatsAreToldFromOrdinaryStrings)
{
    const struct {
        const char* text;
        // The conversions are listed in text order without the %d itself. The list is cut after
        // six: the row with %A has eight others, and its %p and %Z are not shown.
        const char* beside; // the conversions shown, or nullptr for none
    } cases[] = {
        {"%Y-%m-%d", "%Y, %m"},
        {"%d %b %Y", "%b, %Y"},
        {"%d.%m.%Y %H:%M", "%m, %Y, %H, %M"},
        {"%H:%M, %d %B", "%H, %M, %B"},
        {"%a %d %b %Y %T %Z", "%a, %b, %Y, %T, %Z"},
        {"%A %d %b %Y %I:%M:%S %p %Z", "%A, %b, %Y, %I, %M, %S"},
        {"%d/%m", "%m"},
        {"%e.%d", "%e"},
        {"le %d %B %Y à %H:%M", "%B, %Y, %H, %M"},
        {"%Y წლის %d %B, %T %Z", "%Y, %B, %T, %Z"},
        {"%Y-%m-%dT%T %Z", "%Y, %m, %T, %Z"},
        {"%d %-m %EY", "%-m, %EY"},
        {"%d files in %s", nullptr},
        {"line %d: %m", nullptr},
        {"could not write to file \\\"%s\\\", wrote %d of %d: %m", nullptr},
        {"%B: unknown relocation type %d", nullptr},
        {"%P: %B: unknown relocation type %d for `%T'\\n", nullptr},
        {"%H: %s reloc against `%s': error %d\\n", nullptr},
        {"%lu/%lu (%d%%) %Y", nullptr},
        {"%-d %b %Y", nullptr},
        {"%ld: %d %b %Y", nullptr},
        {"%%d %m %Y", nullptr},
        {"%1$d %m %Y", nullptr},
        {"プロセス%dにシグナルを送信できませんでした: %m", nullptr},
    };
    for (const auto& c : cases) {
        // Each text becomes a one-line msgid. Its LF break makes that line count as changed, so
        // even a text without any date warning yields the "not converted" verdict. A quote within
        // a text has to be escaped for the catalogue as well as for C++, or it would end the msgid
        // early.
        const Lines findings = Check("msgid \"" + std::string(c.text) + "\"\n", kKept);
        if (c.beside) {
            // Exactly two findings are allowed, which also shows that the date conversions beside
            // %d, such as %Y, are not counted in a note on other kinds.
            EXPECT_EQ(findings,
                      (Lines{"1: warning: msgid reads as a date or time format (%d beside " + std::string(c.beside) +
                                 "): the conversion would turn its %d, the day of the month, into %1",
                             "not converted (1 line would change: line 1)"}))
                << c.text;
        } else {
            for (const std::string& finding : findings) // the line changes, and other kinds get a note
                EXPECT_EQ(finding.find("date or time"), std::string::npos) << c.text << ": " << finding;
            // The loop above passes on an empty list, so this makes sure that the check reported
            // something at all.
            EXPECT_FALSE(findings.empty()) << c.text;
        }
    }
}

// One entry with very many placeholders is checked in one pass, with the
// findings a collector would have had.
TEST(CheckCatalogue, ManyPlaceholdersInOneEntry)
{
    // Both strings start with an open quote, which is closed where the two are joined into one
    // entry below.
    std::string msgid = "msgid \"", msgstr = "msgstr \"";
    // Every %d in the msgstr meets a %s of the same number in the msgid, so a single warning has
    // to carry 20000 clauses. Work that grew with the square of the count would make the test
    // visibly slow.
    for (int i = 0; i < 20000; ++i) {
        msgid += "%s ";
        msgstr += "%d ";
    }
    const Lines findings = Check(msgid + "\"\n" + msgstr + "\"\n", kKept);
    // One warning for the whole entry and one verdict for the two LF lines. This is an ASSERT
    // because the code below reads findings[0].
    ASSERT_EQ(findings.size(), 2u);
    const std::string& warning = findings[0];
    EXPECT_TRUE(warning.starts_with("2: warning: msgstr has %d, %d, ")) << warning.substr(0, 80);
    std::size_t retyped = 0;
    // Stepping one past the start of each match lets the next search go on from there, so the long
    // message is walked through once.
    for (std::size_t at = 0;
         (at = warning.find(" would be given msgid's %s argument in place of a %d", at)) != std::string::npos; ++at)
        ++retyped;
    // Together with the check of the message's ending, this count shows that the list of clauses
    // is neither shortened nor cut off.
    EXPECT_EQ(retyped, 20000u);
    EXPECT_TRUE(warning.ends_with(", %20000 would be given msgid's %s argument in place of a %d"))
        << warning.substr(warning.size() - 80);
}

// A converted catalogue is its own conversion, with or without positional forms.
TEST(CheckCatalogue, ConvertedFixturesPassSilently)
{
    // Silence means that no line would change in either its breaks or its placeholders. It does
    // not prove that a file is free of positional forms: a converted file that holds %2$s also
    // passes under kKept, as a row of the table shows.
    for (const char* name : {"expected/sq.po", "expected/he.po", "expected/ja.po"})
        EXPECT_EQ(Check(Fixture(name), kKept), Lines{}) << name;
}

// The real catalogues: their translations keep their msgid's order; ja.po
// reorders with positional forms in two (fuzzy) entries, and is warned of there.
TEST(CheckCatalogue, RealCataloguesWarnOnlyWhereATranslatorMustLook)
{
    EXPECT_EQ(Check(Fixture("sq.po"), kKept).size(), 2u);
    const Lines ja = Check(Fixture("ja.po"), kKept);
    // This must stop the test on another count, since the next lines index into the list.
    ASSERT_EQ(ja.size(), 4u);
    // Being fuzzy takes an entry out of the comparison between msgid and msgstr, but not out of
    // the warning about forms the conversion leaves behind.
    EXPECT_EQ(ja[0], "2858: warning: %1$s, %3$s, %2$s are left as they are by the conversion" + kLeftPositional);
    EXPECT_EQ(ja[1], "2866: warning: %1$s, %3$s, %2$s are left as they are by the conversion" + kLeftPositional);
    // Once the positional forms are converted too, the two warnings about them go away, and of the
    // four findings two remain.
    EXPECT_EQ(Check(Fixture("ja.po"), kNumbered).size(), 2u);
}

// Every finding as its kind, line and text.
std::vector<std::string> Flat(const std::vector<TCheckFinding>& findings)
{
    // Unlike Check, this keeps the line and the kind for every finding, so that two runs that
    // differ only in a note's line do not look equal. The kind is written as its enumerator's
    // number.
    std::vector<std::string> flat;
    for (const TCheckFinding& f : findings)
        flat.push_back(std::to_string(static_cast<int>(f.kind)) + " " + std::to_string(f.line) + " " + f.text);
    return flat;
}

// The piece size must not be zero, or the loop would never advance. An empty text is never fed at
// all and goes straight to Finish.
std::vector<TCheckFinding> CheckInPieces(const std::string& text, TPositionalForms positional, std::size_t piece)
{
    std::vector<TCheckFinding> findings;
    // The callback writes into the local list by reference, so the list is declared before the
    // checker and outlives it.
    TStreamedCheck check(positional, [&](const TCheckFinding& finding) { findings.push_back(finding); });
    // The last piece may be shorter, as substr stops at the end of the text.
    for (std::size_t at = 0; at < text.size(); at += piece)
        check.Feed(std::string_view(text).substr(at, piece));
    // Only this call tells the checker that no more text follows. Until then a last line without a
    // break might still go on, and a final CR might still be followed by its LF.
    check.Finish();
    return findings;
}

// The catalogues, the cases above, and texts whose pieces end at a line's
// CR, within a keyword or a placeholder, or in a field's continuation: the
// findings are the whole text's, with either form of the line scan.
TEST(CheckCatalogue, FindsTheSameInPiecesOfAnySize)
{
    std::vector<std::string> texts;
    for (const char* name : {"sq.po", "he.po", "ja.po", "expected/ja.po"})
        texts.push_back(Fixture(name));
    for (const CheckCase& c : kCheckCases)
        texts.push_back(c.text);
    // In pieces of one byte, each CR ends a piece and its LF starts the next. The two must still
    // count as one break, or the line numbers would drift.
    texts.push_back("msgid \"%s of %d\"\r\nmsgstr \"%d von %s\"\r\n");
    texts.push_back("msgid \"\"\r\"%m/%d/%y\"\rmsgstr \"%d.%m.%Y\"\r");
    // The length is given because a string built from the bare literal would end at the first NUL,
    // after nine bytes. The 29 bytes are the 28 written characters and the literal's own closing
    // NUL, so the text also ends in a NUL; a greater length would read past the literal.
    texts.push_back(std::string("msgid \"%s\0%d\"\nmsgstr \"%d\0%s\"", 29));
    // A text that ends within what could be a keyword, without any line break.
    texts.push_back("m");
    for (const bool sse2 : {false, true}) {
        // The switch applies to the scanning code as a whole and not to one checker, so it stays
        // set until the next call.
        ByteScan::AllowSse2(sse2);
        for (const std::string& text : texts)
            for (const TPositionalForms positional : {kKept, kNumbered}) {
                // This is worked out again under each scan setting, so the pieces are compared
                // with a whole text read by the same form of the scan.
                const auto whole = Flat(CheckCatalogue(text, positional));
                // One byte splits the text at every possible place. 4099 is 64 times 64 plus 3, so
                // the starts of successive pieces shift against blocks of 64 bytes instead of
                // falling on the same offset. A text shorter than the piece is fed in one go.
                for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{4099}})
                    EXPECT_EQ(Flat(CheckInPieces(text, positional, piece)), whole)
                        << "piece " << piece << ", SSE2 " << sse2 << ", text of " << text.size() << " bytes";
            }
    }
    // Puts the setting back for the tests that run later in the same process. The loops use EXPECT
    // and not ASSERT, so a failed comparison does not return before this line.
    ByteScan::AllowSse2(true);
}

// The options' verdict, told without converting, against the one counted
// on the text those options convert it to: the same findings from pieces
// of any size. The texts have every other c-format entry marked no-c-format
// (the counter running on through them), entries without a flags line,
// flags that name c-format twice, breaks of every kind, and each text's own
// conversion with the options, which has no findings at all.
TEST(CheckCatalogue, OptionsJudgedLineByLineAsTheirConversion)
{
    using namespace std::string_literals;
    std::vector<std::string> texts;
    for (const char* name : {"sq.po", "ja.po", "expected/he.po"}) {
        const std::string lf = WithEveryOtherNoCFormat(Fixture(name));
        // The same entries with each break in turn: whatever break the options ask for, some of
        // these texts have every line to change and others only the lines with placeholders or
        // flags.
        for (const char* lineBreak : {"\n", "\r\n", "\r"})
            texts.push_back(WithBreaks(lf, lineBreak));
    }
    for (const CheckCase& c : kCheckCases)
        texts.push_back(c.text);
    // The last text needs the s suffix: it keeps the NUL bytes within the literal, where a
    // conversion from a plain char pointer would stop at the first one.
    texts.insert(texts.end(),
                 {"", "a", "\r", "\n", "%", "#, no-c-format", "#, no-c-format\r\n", "#, c-format\r\nmsgid \"a\"\r\n",
                  "#, c-format, c-format\r\nmsgid \"%s\"\r\nmsgstr \"%s\"\r\n",
                  "#, no-c-format\nmsgid \"%s\"\nmsgstr \"%d\"\n#, c-format\nmsgid \"%d\"\r\nmsgstr \"%d\"\r\n",
                  "#~ msgid \"%s\"\r\n#, no-c-format\r\nmsgid \"x\"\r\nmsgstr \"%s\"\r\n\r\n#, fuzzy\r\n",
                  "msgstr \"%s\0%s\"\n#, no-c-format\nmsgid \"\0%s\"\n"s});
    for (const TConversionOptions& options : OptionSets(true)) {
        // The conversions are added to a copy. Adding them to texts would invalidate the loop that
        // runs over it, and would carry one option set's results into the next.
        std::vector<std::string> all = texts;
        for (const std::string& text : texts) {
            TByteBuffer converted;
            ConvertWithOptions(text, options, converted);
            // The new string copies the bytes, which it must, because the buffer behind the view
            // is gone at the end of this round.
            all.emplace_back(converted.view());
        }
        for (const std::string& text : all) {
            // The reference is taken from the conversion itself: how many lines it changes, and
            // which is the first.
            const TChangedLines changed = ChangedLines(text, options);
            std::vector<TCheckFinding> expected;
            // This checker is handed those two numbers and knows only the positional option, while
            // the one built from the full options below has to find the numbers itself, line by
            // line. Equal findings therefore show that the other options affect the verdict alone
            // and not the warnings.
            TStreamedCheck judged(
                options.positional, [&](const TCheckFinding& f) { expected.push_back(f); }, changed.count,
                changed.first);
            judged.Feed(text);
            judged.Finish();
            // The last size is greater than the text, so a text that is not empty arrives in a
            // single Feed.
            for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, text.size() + 1}) {
                std::vector<TCheckFinding> findings;
                TStreamedCheck check(options, [&](const TCheckFinding& f) { findings.push_back(f); });
                for (std::size_t at = 0; at < text.size(); at += piece)
                    check.Feed(std::string_view(text).substr(at, piece));
                check.Finish();
                // ASSERT ends the test at the first difference, since one mistake would otherwise
                // repeat over many texts, options and piece sizes. The message gives the option
                // set and the text's first 300 bytes.
                ASSERT_EQ(Flat(findings), Flat(expected))
                    << "pieces of " << piece << ", keep " << options.keepNoCFormat << ", flags " << options.formatFlags
                    << ", LF " << (options.lineBreaks == TLineBreaks::lbLf) << ", numbered "
                    << (options.positional == kNumbered) << ": " << testing::PrintToString(text.substr(0, 300));
            }
        }
    }
}

// A file read in pieces, and the same with the options' conversion judged.
TEST(CheckCatalogue, FileReadInPiecesFindsWhatItsTextHas)
{
    const TTempDir dir;
    // The added line ends the file in a lone CR. The reader can only tell that no LF belongs to it
    // once it has reached the end of the file.
    const std::string path = dir / "ja.po", text = Fixture("ja.po") + "msgid \"%s\"\r";
    WriteFile(path, text);
    TConversionOptions lf, flags;
    lf.lineBreaks = TLineBreaks::lbLf;
    flags.keepNoCFormat = flags.formatFlags = true;
    // The defaults, LF breaks, and the two flag options together, so that the file reader is tried
    // with verdicts that come about in different ways.
    for (const TConversionOptions& options : {TConversionOptions{}, lf, flags}) {
        const auto whole = Flat(CheckCatalogue(text, options));
        // Guards the comparison below: two empty lists would be equal without showing anything.
        ASSERT_FALSE(whole.empty());
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}, kCheckPiece}) {
            std::vector<TCheckFinding> findings;
            CheckCatalogueFile(
                {path}, options, [&](const TCheckFinding& f) { findings.push_back(f); }, piece);
            EXPECT_EQ(Flat(findings), whole) << "piece " << piece;
        }
    }
}

} // namespace
