// The conversion's options on whole entries: which lines make an entry, the
// kept no-c-format entries, the renamed flags, the line breaks written, the
// lines a conversion would change, and the same options on a text read in
// parts.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "convert/EntryOptions.h"
#include "platform/rtl/bytebuffer.h"
#include "tests/convert/catalogue_variants.h"
#include "tests/support/test_files.h"

namespace {

std::string Converted(const std::string& text, const TConversionOptions& options)
{
    TByteBuffer out;
    ConvertWithOptions(text, options, out);
    return std::string(out.view());
}

TConversionOptions Lf(bool keep, bool flags)
{
    TConversionOptions options;
    options.lineBreaks = TLineBreaks::lbLf;
    options.keepNoCFormat = keep;
    options.formatFlags = flags;
    return options;
}

struct EntryCase {
    const char* name;
    std::string text;
    std::string keptAndFlagged; // with --keep-no-c-format --format-flags, LF
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

const EntryCase kEntries[] = {
    {"FlagsAmongOthers", "#, fuzzy, c-format, possible-c-format\nmsgid \"%s\"\n",
     "#, fuzzy, qt-format, possible-c-format\nmsgid \"%1\"\n"},
    {"FlagsWithoutBlanks", "#,c-format,fuzzy\nmsgid \"%d\"\n", "#,qt-format,fuzzy\nmsgid \"%1\"\n"},
    {"UnchangedEntryKeepsItsFlags", "#, c-format\nmsgid \"%ld\"\nmsgstr \"%ld\"\n",
     "#, c-format\nmsgid \"%ld\"\nmsgstr \"%ld\"\n"},
    {"NoCFormatKept", "#, no-c-format\nmsgid \"100% %s\"\nmsgstr \"%s 100%\"\n",
     "#, no-c-format\nmsgid \"100% %s\"\nmsgstr \"%s 100%\"\n"},
    // Entries without blank lines between them: a comment or msgid after the
    // body begins the next.
    {"NoBlankLines", "#, no-c-format\nmsgid \"%s\"\nmsgstr \"%s\"\n#, c-format\nmsgid \"%s\"\nmsgstr \"%s\"\n",
     "#, no-c-format\nmsgid \"%s\"\nmsgstr \"%s\"\n#, qt-format\nmsgid \"%1\"\nmsgstr \"%1\"\n"},
    {"MsgidAfterMsgstr", "#, no-c-format\nmsgid \"%s\"\nmsgstr \"%s\"\nmsgid \"%s\"\nmsgstr \"%d\"\n",
     "#, no-c-format\nmsgid \"%s\"\nmsgstr \"%s\"\nmsgid \"%1\"\nmsgstr \"%1\"\n"},
    {"ContextStartsTheEntry", "#, c-format\nmsgctxt \"a\"\nmsgid \"%s\"\nmsgstr \"%s\"\nmsgctxt \"%s\"\nmsgid \"x\"\n",
     "#, qt-format\nmsgctxt \"a\"\nmsgid \"%1\"\nmsgstr \"%1\"\nmsgctxt \"%2\"\nmsgid \"x\"\n"},
    {"PluralAndContinuations", "#, no-c-format\nmsgid \"\"\n\"%s\"\nmsgid_plural \"%s\"\nmsgstr[0] \"%s\"\n\"%d\"\n",
     "#, no-c-format\nmsgid \"\"\n\"%s\"\nmsgid_plural \"%s\"\nmsgstr[0] \"%s\"\n\"%d\"\n"},
    {"ObsoleteEntries",
     "#, no-c-format\n#~ msgid \"%s\"\n#~ msgstr \"%s\"\n#, c-format\n#~ msgid \"%s\"\n#~ msgstr \"%s\"\n",
     "#, no-c-format\n#~ msgid \"%s\"\n#~ msgstr \"%s\"\n#, qt-format\n#~ msgid \"%3\"\n#~ msgstr \"%4\"\n"},
    // A kept entry's placeholders still count for the lines after it, as
    // the plain conversion counts them.
    {"CounterRunsThroughAKeptEntry", "#, no-c-format\nmsgstr \"%s\"\n\n#. %s\n",
     "#, no-c-format\nmsgstr \"%s\"\n\n#. %2\n"},
    {"LastLineWithoutBreak", "#, c-format\nmsgid \"%c\"", "#, qt-format\nmsgid \"%1\"\n"},
    {"BreaksOfEveryKind", "#, no-c-format\r\nmsgid \"%s\"\rmsgstr \"%s\"\r\n",
     "#, no-c-format\nmsgid \"%s\"\nmsgstr \"%s\"\n"},
    {"Empty", "", ""},
};

class EntryOptions : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryOptions, KeepsAndRenamesByEntry)
{
    const EntryCase& c = GetParam();
    EXPECT_EQ(Converted(c.text, Lf(true, true)), c.keptAndFlagged);
    // With CR LF the same lines.
    std::string crlf;
    for (char ch : c.keptAndFlagged)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    TConversionOptions options = Lf(true, true);
    options.lineBreaks = TLineBreaks::lbCrLf;
    EXPECT_EQ(Converted(c.text, options), crlf);
    // Converted so, it would not change again.
    EXPECT_EQ(ChangedLines(c.keptAndFlagged, Lf(true, true)).count, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryOptions, testing::ValuesIn(kEntries),
                         [](const auto& info) { return info.param.name; });

TEST(EntryOptionsAlone, EachOptionDoesItsOwnPart)
{
    const std::string text = "#, no-c-format\nmsgid \"%s\"\n\n#, c-format\nmsgid \"%d\"\n";
    EXPECT_EQ(Converted(text, Lf(false, false)), "#, no-c-format\nmsgid \"%1\"\n\n#, c-format\nmsgid \"%1\"\n");
    EXPECT_EQ(Converted(text, Lf(true, false)), "#, no-c-format\nmsgid \"%s\"\n\n#, c-format\nmsgid \"%1\"\n");
    EXPECT_EQ(Converted(text, Lf(false, true)), "#, no-qt-format\nmsgid \"%1\"\n\n#, qt-format\nmsgid \"%1\"\n");
}

TEST(EntryOptionsAlone, ChangedLinesCountsTextAndBreaks)
{
    const struct {
        std::string text;
        TConversionOptions options;
        std::size_t count, first;
    } cases[] = {
        {"msgid \"x\"\nmsgstr \"y\"\n", Lf(false, false), 0, 0},
        {"msgid \"x\"\r\nmsgstr \"y\"\n", Lf(false, false), 1, 1},
        {"msgid \"x\"\nmsgstr \"%s\"\n", Lf(false, false), 1, 2},
        {"msgid \"x\"\nmsgstr \"y\"", Lf(false, false), 1, 2},
        {"msgid \"x\"\n#, c-format\nmsgid \"%1\"\n", Lf(false, true), 0, 0},
        {"msgid \"x\"\n#, c-format\nmsgid \"%s\"\n", Lf(false, true), 2, 2},
        {"msgid \"x\"\n#, no-c-format\nmsgid \"%s\"\n", Lf(true, true), 0, 0},
        {"msgid \"x\"\r\n#, no-c-format\r\nmsgid \"%s\"\r\n",
         TConversionOptions{.keepNoCFormat = true, .backupSuffix = {}}, 0, 0},
    };
    for (const auto& c : cases) {
        const TChangedLines changed = ChangedLines(c.text, c.options);
        EXPECT_EQ(changed.count, c.count) << c.text;
        EXPECT_EQ(changed.first, c.first) << c.text;
    }
}

// `text` converted with `options` as read `part` bytes at a time, each read
// giving at most `given` of them; the pieces handed on are small, so that
// they are handed on often.
std::string Streamed(std::string_view text, const TConversionOptions& options, std::size_t part, std::size_t given)
{
    std::size_t at = 0;
    const TReadText read = TextReader(text, at, given);
    struct TCollect final : TTextPieces {
        std::string text;
        void Take(std::string_view piece) override { text.append(piece); }
    } pieces;
    TByteBuffer made;
    ConvertStream(read, options, made, 64, pieces, part);
    EXPECT_EQ(at, text.size());
    return pieces.text;
}

// Read in parts, the entries come out as the whole text gives them: a part
// ends inside a flags line, between an entry's CR and LF, inside a kept
// entry whose placeholders the counter still counts, and an entry longer
// than a part (or than the pieces handed on) is held whole.
TEST(EntryOptionsStreamed, GiveWhatTheWholeTextGives)
{
    using namespace std::string_literals;
    std::vector<std::string> texts;
    for (const char* name : {"sq.po", "he.po", "ja.po"}) {
        const std::string lf = WithEveryOtherNoCFormat(Fixture(name));
        for (const char* lineBreak : {"\n", "\r\n", "\r"})
            texts.push_back(WithBreaks(lf, lineBreak));
    }
    for (const EntryCase& c : kEntries)
        texts.push_back(c.text);
    std::string longBody = "#, c-format\nmsgid \"%s\"\nmsgstr \"\"\n";
    while (longBody.size() < 300000)
        longBody += "\"%s %d %1$s\"\r\n";
    const std::string longRun(200000, 'y'); // handed on straight by the pass
    texts.insert(texts.end(), {"a", "\r", "%", "#", "#, no-c-format", "#, no-c-format\r", "msgid \"%s\"\r\r\n\n\r",
                               "msgstr \"%s\0%s\"\n#, no-c-format\nmsgid \"\0%s\"\n"s,
                               longBody + "#, no-c-format\n" + longBody + "#~ msgid \"%s\"\n" + longBody,
                               "#, no-c-format\nmsgid \"" + longRun + "%s\"\r\n#, c-format\nmsgid \"" + longRun +
                                   "%s\"\r\n" + longRun});
    for (const TConversionOptions& options : OptionSets(false)) {
        for (const std::string& text : texts) {
            TByteBuffer whole;
            ConvertWithOptions(text, options, whole);
            for (const auto& [part, given] : {std::pair<std::size_t, std::size_t>{1, 1},
                                              {7, 7},
                                              {64, 64},
                                              {64, 5},
                                              {kReadPart, kReadPart},
                                              {kReadPart, 100000}}) {
                ASSERT_TRUE(Streamed(text, options, part, given) == whole.view())
                    << "parts of " << part << " (reads of " << given << "), keep " << options.keepNoCFormat
                    << ", flags " << options.formatFlags << ", LF " << (options.lineBreaks == TLineBreaks::lbLf)
                    << ", numbered " << (options.positional == TPositionalForms::pfNumbered) << ": "
                    << testing::PrintToString(text.substr(0, 300));
            }
        }
    }
}

} // namespace
