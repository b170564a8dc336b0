// Checking a catalogue: whether it is converted, and the warnings on the
// entries whose placeholders the renumbering would give another meaning.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/CheckCatalogue.h"
#include "tests/support/test_files.h"

namespace {

using Lines = std::vector<std::string>;
// As a run without --positional: %2$s stays %2$s, and in a catalogue still to be converted a
// warning names it.
constexpr TPositionalForms kLeft = TPositionalForms::pfLeft;
// As a run with --positional: %2$s becomes %2 and is compared by that number. One with a width,
// such as %1$5d, is left even so.
constexpr TPositionalForms kNumbered = TPositionalForms::pfNumbered;

// Each finding as "LINE: warning: text", "note: text" or the text alone.
Lines Check(const std::string& text, TPositionalForms positional)
{
    Lines result;
    // The findings keep the order they come in, so the cases pin it too: the count of lines to
    // change, then the warnings, then the note on other kinds.
    for (const TCheckFinding& f : CheckCatalogue(text, positional)) {
        // There is no default: a kind added to TKind needs a case here, or its findings would drop
        // out of the lines compared.
        switch (f.kind) {
        case TCheckFinding::TKind::fkWarning:
            result.push_back(std::to_string(f.line) + ": warning: " + f.text);
            break;
        case TCheckFinding::TKind::fkNote:
            result.push_back("note: " + f.text);
            break;
        // This text names its lines itself, so no number is put in front.
        case TCheckFinding::TKind::fkNotConverted:
            result.push_back(f.text);
            break;
        }
    }
    return result;
}

struct CheckCase {
    const char* name;
    TPositionalForms positional;
    std::string text;
    // In the order reported; empty for a catalogue that the conversion would leave as it is.
    Lines findings;
};
// GoogleTest finds this by the argument's type, so it has to stay in the type's namespace. Without
// it a failure would show the case as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// The renumbering counts placeholders from left to right in each string. "%s has %d files" becomes
// "%1 has %2 files" and "%d Dateien in %s" becomes "%1 Dateien in %2", so the translation's %1
// would get the name where it wants the number. This string and the next must stay above the
// table, which copies them as it is initialised.
const std::string kSwappedWarning =
    "msgstr has %d, %s; msgid has %s, %d: after renumbering %1 and %2 would name each other's arguments";
// Ends the warning only where the option would help: the kNumbered case with %1$5d expects the
// warning without it.
const std::string kLeftPositional = " (--positional turns %N$s, %N$d and %N$c into %N)";

// In the plural cases msgstr[0] is compared with msgid and msgstr[1] with msgid_plural. Leaving
// out a last count is harmless: "%s hat eine Datei" still has the name as %1. Leaving out a
// leading one is not: in "one file in %s" the name becomes %1, which is msgid's %d. An indented
// msgstr does not restart the count, so after a msgid with %1 its own %s becomes %2. The note
// counts occurrences but names each kind once: %lu and %5d twice and %.*s once make 5 placeholders
// of three kinds.
const CheckCase kCheckCases[] = {
    {"SwappedArguments",
     kLeft,
     "msgid \"%s has %d files\"\nmsgstr \"%d Dateien in %s\"\n",
     {"not converted (2 lines would change; the first is line 1)", "2: warning: " + kSwappedWarning}},
    {"SameOrder",
     kLeft,
     "msgid \"%s has %d files\"\nmsgstr \"%s hat %d Dateien\"\n",
     {"not converted (2 lines would change; the first is line 1)"}},
    {"PositionalFormLeft",
     kLeft,
     "\n\nmsgid \"%s on %s\"\nmsgstr \"%2$s op %1$s\"\n",
     {"not converted (4 lines would change; the first is line 1)",
      "4: warning: %2$s, %1$s are left as they are by the conversion" + kLeftPositional}},
    {"OnlyOneLineChanges",
     kLeft,
     "# header\r\nmsgid \"a\"\r\nmsgstr \"b\"\n",
     {"not converted (1 line would change: line 3)"}},
    // The msgid's numbers run over its continuation lines; so do the msgstr's.
    {"ContinuationLines",
     kLeft,
     "msgid \"\"\n\"%s and \"\n\"%d\"\nmsgstr \"\"\n\"%d und \"\n\"%s\"\n",
     {"not converted (6 lines would change; the first is line 1)", "4: warning: " + kSwappedWarning}},
    {"PluralFormsMayLeaveOutACountAtTheEnd",
     kLeft,
     "msgid \"%s has %d file\"\nmsgid_plural \"%s has %d files\"\n"
     "msgstr[0] \"%s hat eine Datei\"\nmsgstr[1] \"%s hat %d Dateien\"\n",
     {"not converted (4 lines would change; the first is line 1)"}},
    {"PluralFormThatLeavesOutALeadingCount",
     kLeft,
     "msgid \"%d file in %s\"\nmsgid_plural \"%d files in %s\"\nmsgstr[0] \"one file in %s\"\n",
     {"not converted (3 lines would change; the first is line 1)",
      "3: warning: msgstr[0] has %s; msgid has %d, %s: after renumbering %1 would be given msgid's %d argument "
      "in place of a %s, msgid's %2 would be left out"}},
    {"PluralFormThatReorders",
     kLeft,
     "msgid \"%s: %d file\"\nmsgid_plural \"%s: %d files\"\nmsgstr[0] \"%s: %d Datei\"\nmsgstr[1] \"%d Dateien: %s\"\n",
     {"not converted (4 lines would change; the first is line 1)",
      "4: warning: msgstr[1] has %d, %s; msgid_plural has %s, %d: after renumbering %1 and %2 would name each "
      "other's arguments"}},
    {"SingularMayNotLeaveOut",
     kLeft,
     "msgid \"%s of %s\"\nmsgstr \"%s\"\n",
     {"not converted (2 lines would change; the first is line 1)",
      "2: warning: msgstr has %s; msgid has %s, %s: after renumbering msgid's %2 would be left out"}},
    {"ArgumentTheMsgidLacks",
     kLeft,
     "msgid \"Usage\"\nmsgstr \"Aufruf: %s\"\n",
     {"not converted (2 lines would change; the first is line 1)",
      "2: warning: msgstr has %s; msgid has none: after renumbering %1 would name an argument msgid does not have"}},
    {"RetypedArgument",
     kLeft,
     "msgid \"%s of %s\"\nmsgstr \"%s von %d\"\n",
     {"not converted (2 lines would change; the first is line 1)",
      "2: warning: msgstr has %s, %d; msgid has %s, %s: after renumbering %2 would be given msgid's %s argument "
      "in place of a %d"}},
    {"MsgctxtContinuesTheCounterButTheMsgidResets",
     kLeft,
     "msgctxt \"menu %s\"\nmsgid \"%s of %d\"\nmsgstr \"%s von %d\"\n",
     {"not converted (3 lines would change; the first is line 1)"}},
    // An indented keyword is a keyword, but does not reset the counter.
    {"IndentedMsgstrContinuesTheCounter",
     kLeft,
     "msgid \"%s\"\n  msgstr \"%s\"\n",
     {"not converted (2 lines would change; the first is line 1)",
      "2: warning: msgstr has %s; msgid has %s: after renumbering %2 would name an argument msgid does not have, "
      "msgid's %1 would be left out"}},
    {"ObsoleteEntriesAndCommentsAreNotLookedAt",
     kLeft,
     "#. %1$s is a name\n#~ msgid \"%s has %d files\"\n#~ msgstr \"%d Dateien in %2$s\"\n",
     {"not converted (3 lines would change; the first is line 1)"}},
    {"FuzzyAndUntranslatedEntriesAreNotCompared",
     kLeft,
     "#, fuzzy, c-format\nmsgid \"%s has %d files\"\nmsgstr \"%d Dateien in %s\"\n\n"
     "msgid \"%s of %s\"\nmsgstr \"\"\n",
     {"not converted (6 lines would change; the first is line 1)"}},
    {"CrLineBreaks",
     kLeft,
     "# x\rmsgid \"%s has %d files\"\rmsgstr \"%d Dateien in %s\"\r",
     {"not converted (3 lines would change; the first is line 1)", "3: warning: " + kSwappedWarning}},
    {"EmptyFile", kLeft, "", {}},
    {"ConvertedFile", kLeft, "msgid \"%1 has %2 files\"\r\nmsgstr \"%2 Dateien in %1\"\r\n", {}},
    {"ConvertedFileWithPositionalFormsPassesWithoutTheOption", kLeft, "msgid \"%1 of %2\"\r\nmsgstr \"%2$s\"\r\n", {}},
    // "50% done" holds none; "%%d" holds a %d, as the renumbering has it.
    {"OtherKindsAreCountedInANote",
     kLeft,
     "msgid \"%lu of %5d, 100%% %s\"\nmsgstr \"%lu von %5d, 100%% %s\"\n#. %x\nmsgid \"50% done %.*s %%d\"\n",
     {"not converted (4 lines would change; the first is line 1)",
      "note: 5 placeholders of other kinds (%lu, %5d, %.*s) are left as they are"}},
    {"InttypesMacros",
     kLeft,
     "msgid \"%<PRIuMAX> bytes in %s\"\nmsgstr \"%2$s: %1$<PRIuMAX>\"\n",
     {"not converted (2 lines would change; the first is line 1)",
      "2: warning: %2$s, %1$<PRIuMAX> are left as they are by the conversion" + kLeftPositional,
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
     {"not converted (2 lines would change; the first is line 1)",
      "2: warning: msgstr has %1$d, %2$s; msgid has %s, %d: after renumbering %1 and %2 would name each other's "
      "arguments"}},
    {"PositionalNumberTheMsgidLacks",
     kNumbered,
     "msgid \"%s on %s\"\nmsgstr \"%1$s op %3$s\"\n",
     {"not converted (2 lines would change; the first is line 1)",
      "2: warning: msgstr has %1$s, %3$s; msgid has %s, %s: after renumbering %3 would name an argument msgid "
      "does not have, msgid's %2 would be left out"}},
    {"PositionalMixedWithPlain",
     kNumbered,
     "msgid \"%s on %s\"\nmsgstr \"%2$s op %s\"\n",
     {"not converted (2 lines would change; the first is line 1)",
      "2: warning: plain %s and positional %2$s on one line: printf takes one kind or the other"}},
    {"PositionalWithWidthStillLeft",
     kNumbered,
     "msgid \"%5d of %s\"\nmsgstr \"%2$s: %1$5d\"\n",
     {"not converted (2 lines would change; the first is line 1)",
      "2: warning: %1$5d is left as it is by the conversion",
      "note: 1 placeholder of another kind (%5d) is left as it is"}},
};

// The name differs from that of the plain tests below because GoogleTest does not let TEST and
// TEST_P share a suite.
class CheckCatalogueCases : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckCatalogueCases, ReportsWhatTheConversionWouldDo)
{
    // Whole lists are compared, so a finding too many fails a case as much as one missing or out
    // of order.
    EXPECT_EQ(Check(GetParam().text, GetParam().positional), GetParam().findings);
}

// The case names become test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, CheckCatalogueCases, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return info.param.name; });

// A converted catalogue is its own conversion, with or without positional forms.
TEST(CheckCatalogue, ConvertedFixturesPassSilently)
{
    // EXPECT lets the remaining files be checked after a failure, and the name tells which one it
    // was.
    for (const char* name : {"expected/sq.po", "expected/he.po", "expected/ja.po"})
        EXPECT_EQ(Check(Fixture(name), kLeft), Lines{}) << name;
}

// The real catalogues: their translations keep their msgid's order; ja.po
// reorders with positional forms in two (fuzzy) entries, and is warned of there.
TEST(CheckCatalogue, RealCataloguesWarnOnlyWhereATranslatorMustLook)
{
    // Only the number of findings is pinned here, not their text.
    EXPECT_EQ(Check(Fixture("sq.po"), kLeft).size(), 2u);
    const Lines ja = Check(Fixture("ja.po"), kLeft);
    // An ASSERT, because indexing a shorter list below would be undefined.
    ASSERT_EQ(ja.size(), 4u);
    // The line numbers are those of the fixture: adding or removing lines above these entries in
    // ja.po moves them.
    EXPECT_EQ(ja[1], "2858: warning: %1$s, %3$s, %2$s are left as they are by the conversion" + kLeftPositional);
    EXPECT_EQ(ja[2], "2866: warning: %1$s, %3$s, %2$s are left as they are by the conversion" + kLeftPositional);
    // With positional forms converted as well, the two warnings above go away, which leaves 2 of
    // the 4 findings.
    EXPECT_EQ(Check(Fixture("ja.po"), kNumbered).size(), 2u);
}

} // namespace
