// ConvertTranslationFile on real files: real catalogues, and the failures
// with their messages and what they leave.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "convert/ConvertTranslationFile.h"
#include "convert/EntryOptions.h"
#include "convert/RenumberPlaceholders.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/failure_cases.h"
#include "tests/support/test_files.h"

namespace {

// ---- Real catalogues ----

class ConvertCatalogue : public testing::TestWithParam<const char*> {};

// The input is read back as well, since a conversion into another file must leave its source byte
// for byte as it was.
TEST_P(ConvertCatalogue, GivesTheExpectedBytes)
{
    TTempDir dir;
    const std::string name = GetParam();
    WriteFile(dir / "in.po", Fixture(name));
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(ReadFile(dir / "out.po"), Fixture("expected/" + name));
    EXPECT_EQ(ReadFile(dir / "in.po"), Fixture(name));
}

// Whatever breaks the catalogue was written with, the result is the same.
TEST_P(ConvertCatalogue, GivesTheSameForEveryKindOfLineBreak)
{
    TTempDir dir;
    const std::string lf = Fixture(GetParam());
    for (const char* breakText : {"\r\n", "\r"}) {
        std::string text;
        // Each LF of the fixture becomes the break under test, so "a\nb" gives "a\r\nb" in the
        // first round and "a\rb" in the second. This relies on fixtures that hold LF breaks only;
        // a CR already there would turn into a break of its own.
        for (char c : lf)
            text += c == '\n' ? std::string(breakText) : std::string(1, c);
        WriteFile(dir / "in.po", text);
        ConvertTranslationFile(dir / "in.po", dir / "out.po");
        // Both rounds are held to the one expected file. The second round also converts over the
        // output that the first one left.
        EXPECT_EQ(ReadFile(dir / "out.po"), Fixture("expected/" + std::string(GetParam())))
            << (breakText[1] ? "CR LF" : "CR");
    }
}

// Input and output are one path here, so the old text must be fully read before the new text takes
// its place.
TEST_P(ConvertCatalogue, ConvertsAFileOntoItself)
{
    TTempDir dir;
    WriteFile(dir / "cat.po", Fixture(GetParam()));
    ConvertTranslationFile(dir / "cat.po", dir / "cat.po");
    EXPECT_EQ(ReadFile(dir / "cat.po"), Fixture("expected/" + std::string(GetParam())));
}

// The test name is the first two characters, "sq" for "sq.po", because a dot is not allowed in a
// gtest name. A new fixture needs a different pair of letters, or the names clash.
INSTANTIATE_TEST_SUITE_P(Fixtures, ConvertCatalogue, testing::Values("sq.po", "he.po", "ja.po"),
                         [](const auto& info) { return std::string(info.param, 2); });

TEST(ConvertFile, WritesBytesAsTheyWereRead)
{
    using namespace std::string_literals;
    // Empty input stays empty, but a last line without a break gains one. The numbering runs on
    // over lines: "%s" on line one gives "%1", the next gives "%2". LF followed by CR is two
    // breaks with an empty line between them, unlike CR LF. The NUL case needs the s suffix, as a
    // plain literal would end at the NUL.
    const struct {
        std::string read, written;
    } cases[] = {
        {"", ""},
        {"msgid \"%s\"", "msgid \"%1\"\r\n"},
        {"msgid \"%s\0%s\"\nafter a NUL\n"s, "msgid \"%1\0%2\"\r\nafter a NUL\r\n"s},
        {"%s\n\xEF\xBB\xBFmsgid \"%s\"\n", "%1\r\n\xEF\xBB\xBFmsgid \"%2\"\r\n"},
        {"a\n\rb", "a\r\n\r\nb\r\n"},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        WriteFile(dir / "in.po", c.read);
        ConvertTranslationFile(dir / "in.po", dir / "out.po");
        EXPECT_EQ(ReadFile(dir / "out.po"), c.written);
    }
}

TEST(ConvertFile, ReplacesALongerOutputWhole)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    // The old output is far longer than the new one, so a write that failed to cut the file would
    // leave a tail of 'o' behind.
    WriteFile(dir / "out.po", std::string(100000, 'o'));
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(ReadFile(dir / "out.po"), kEntryConverted);
}

// Text of many megabytes, with a line longer than the pieces it is written
// in, comes out as the list's own renumbering in memory makes it, whether
// the output is replaced or, having a second name, overwritten in place.
TEST(ConvertFile, WritesALargeCatalogueWhole)
{
    // The "%d" has no break after it, so it shares its line with the start of the next catalogue.
    const std::string text = LargeCatalogue(3 << 20) + "msgstr \"" + std::string(3 << 20, 'x') + "%s\"\n%d" +
                             LargeCatalogue(1 << 20);
    TStringList lines;
    lines.SetText(text);
    RenumberPlaceholders(lines);
    const std::string expected = lines.GetText();
    // Each round gets a new folder, so the link of one round cannot affect the other.
    for (const bool secondName : {false, true}) {
        TTempDir dir;
        WriteFile(dir / "in.po", text);
        WriteFile(dir / "out.po", "old");
        if (secondName)
            std::filesystem::create_hard_link(PathOf(dir / "out.po"), PathOf(dir / "link.po"));
        ConvertTranslationFile(dir / "in.po", dir / "out.po");
        // Comparing inside EXPECT_TRUE keeps megabytes of text out of the failure report.
        EXPECT_TRUE(ReadFile(dir / "out.po") == expected) << "second name: " << secondName;
        if (secondName) {
            // Had out.po been replaced by a new file, link.po would still read "old".
            EXPECT_TRUE(ReadFile(dir / "link.po") == expected);
        }
    }
}

// A large input, written into another file as it is read, comes out with
// every option as the whole text would: runs without a placeholder longer
// than the pieces, CR LF inside them, positional forms, kept no-c-format
// entries (one longer than a part) and renamed flags.
TEST(ConvertFile, WritesALargeCatalogueWithOptionsAsTheWholeTextGives)
{
    // One line is 8 bytes, so the loop stops at exactly 204800 bytes, which is 25600 lines.
    std::string pairs;
    while (pairs.size() < (200 << 10))
        pairs += "\"text\"\r\n";
    // The text mixes a lone CR, LF and CR LF, and ends in a single "%" with neither a letter nor a
    // break after it.
    const std::string text = LargeCatalogue(5 << 20) + pairs + "msgstr \"%2$s %1$d %s\"\r" + std::string(5 << 20, 'x') +
                             "\n%c\r\n#, no-c-format\nmsgid %3$c %s" + pairs + "\"%s\"" + std::string(5 << 20, 'x') +
                             "\n#, c-format\nmsgid %s\n" + LargeCatalogue(1 << 20) + "%";
    TConversionOptions lf, numbered, both;
    lf.lineBreaks = both.lineBreaks = TLineBreaks::lbLf;
    numbered.positional = both.positional = TPositionalForms::pfNumbered;
    // The copies must come after the lines above: kept takes over LF and numbered forms from both,
    // and flagged takes over numbered forms alone. keptAndFlagged starts from the defaults, so it
    // keeps the default breaks and forms.
    TConversionOptions kept = both, flagged = numbered, keptAndFlagged;
    kept.keepNoCFormat = keptAndFlagged.keepNoCFormat = true;
    flagged.formatFlags = keptAndFlagged.formatFlags = true;
    for (const TConversionOptions& options :
         {TConversionOptions{}, lf, numbered, both, kept, flagged, keptAndFlagged}) {
        TByteBuffer expected;
        // The in-memory conversion of the whole text serves as the reference for the file
        // conversion with the same options.
        ConvertWithOptions(text, options, expected);
        TTempDir dir;
        WriteFile(dir / "in.po", text);
        ConvertTranslationFile(TCatalogueFile{dir / "in.po"}, TCatalogueFile{dir / "out.po"}, options);
        EXPECT_TRUE(ReadFile(dir / "out.po") == expected.view())
            << "LF: " << (options.lineBreaks == TLineBreaks::lbLf)
            << ", numbered: " << (options.positional == TPositionalForms::pfNumbered)
            << ", keep: " << options.keepNoCFormat << ", flags: " << options.formatFlags;
    }
}

// ---- Failures: the message, and nothing in the folder changed or left ----

std::string Placed(std::string text, const std::string& folder)
{
    // The search goes on behind the inserted folder, so an '@' within the folder's own path is not
    // replaced again, which could loop without end. With folder "/t/a@b", "@/in.po" becomes
    // "/t/a@b/in.po" and the search resumes at index 6.
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
        text.replace(at, 1, folder);
    return text;
}

class ConvertFailure : public testing::TestWithParam<TFailureCase> {};

TEST_P(ConvertFailure, RaisesItsMessageAndChangesNothing)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old output\n");
    ASSERT_TRUE(std::filesystem::create_directory(PathOf(dir / "folder")));
    // Taken once all files and the folder exist, so that any later difference comes from the
    // conversion.
    const auto before = Snapshot(dir.Path());

    const TFailureCase& c = GetParam();
    const auto run = [&] { ConvertTranslationFile(Placed(c.input, dir.Path()), Placed(c.output, dir.Path())); };
    // A case states which side fails: the input raises EFOpenError, the output EFCreateError.
    const std::string message = c.openError ? MessageOf<EFOpenError>(run) : MessageOf<EFCreateError>(run);
    EXPECT_EQ(message, Placed(c.message, dir.Path()));
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertFailure, testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return info.param.name; });

TEST(ConvertFailure, ExpandsARelativeNameAgainstTheCurrentFolder)
{
    TTempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the checks run and
    // before other tests depend on it.
    std::filesystem::current_path(PathOf(dir.Path()));
    // "sub" does not exist in the folder; the message must still show the path with "sub/.."
    // folded away.
    const std::string message = MessageOf<EFOpenError>([] { ConvertTranslationFile("sub/../missing.po", "out.po"); });
    std::filesystem::current_path(previous);
    EXPECT_EQ(message, "Cannot open file \"" + (dir / "missing.po") + "\". " + kFileNotFoundText);
    EXPECT_FALSE(Exists(dir / "out.po"));
}

} // namespace
