// A file converted onto itself, or into a file with a second name, read and
// written a part at a time: beside it, or in place from the copy of its old
// text (read twice, to count the space to reserve and then to write). Small
// parts meet every straddling case; the whole conversion is the oracle.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/EntryOptions.h"
#include "convert/RenumberPlaceholders.h"
#include "platform/rtl/filestream.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::vector<std::string> Texts()
{
    // Every other c-format entry of a fixture marked no-c-format, so that
    // kept and renamed entries alternate.
    std::string marked = Fixture("he.po");
    bool mark = false;
    for (std::size_t at = marked.find(", c-format"); at != std::string::npos; at = marked.find(", c-format", at + 3))
        if ((mark = !mark))
            marked.replace(at, 10, ", no-c-format");
    return {"",
            "%",
            "\r",
            "msgid \"%s\"\r\n#, c-format\r\nmsgstr \"%d%s\"\r\rmsgstr[1] \"%%s%c\"",
            "#, no-c-format\nmsgid \"%s\0%d\"\n#, c-format\nmsgstr \"%s\0\"\n"s,
            Fixture("sq.po"),
            marked};
}

std::vector<TConversionOptions> OptionSets()
{
    std::vector<TConversionOptions> sets(4);
    sets[1].lineBreaks = TLineBreaks::lbLf;
    sets[2].keepNoCFormat = true;
    sets[3].formatFlags = true;
    sets[3].positional = TPositionalForms::pfNumbered;
    return sets;
}

enum class TWay {
    wOntoItself,        // one name: the new text is written beside it
    wOntoItselfInPlace, // a second name: overwritten in place
    wIntoALinkedFile,   // another file read, the output overwritten in place
};

struct WayCase {
    const char* name;
    TWay way;
};
void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

class InPlaceStream : public testing::TestWithParam<WayCase> {};

TEST_P(InPlaceStream, WritesWhatTheWholeConversionMakes)
{
    const TWay way = GetParam().way;
    for (const TConversionOptions& options : OptionSets()) {
        for (const std::string& text : Texts()) {
            TByteBuffer whole;
            ConvertWithOptions(text, options, whole);
            for (const std::size_t part : {std::size_t{7}, std::size_t{64}}) {
                const std::string where = "part " + std::to_string(part) + ", LF " +
                                          std::to_string(options.lineBreaks == TLineBreaks::lbLf) + ", keep " +
                                          std::to_string(options.keepNoCFormat) + ", flags " +
                                          std::to_string(options.formatFlags) + ": " +
                                          testing::PrintToString(text.substr(0, 80));
                TTempDir dir;
                const std::string path = dir / "cat.po", input = dir / "in.po";
                const std::string old = way == TWay::wIntoALinkedFile ? "old output\n" : text;
                WriteFile(path, old);
                if (way != TWay::wOntoItself)
                    fs::create_hard_link(PathOf(path), PathOf(dir / "second.po"));
                if (way == TWay::wIntoALinkedFile)
                    WriteFile(input, text);
                TLoadedText loaded;
                {
                    TFileStream reading(way == TWay::wIntoALinkedFile ? input : path, TFileMode::fmOpenRead);
                    loaded = reading.Loaded();
                }
                {
                    TFileStream writing(path, TFileMode::fmCreate);
                    ASSERT_EQ(writing.WritesInPlace(), way != TWay::wOntoItself) << where;
                    ASSERT_EQ(writing.ConfirmWritesOver(loaded), way != TWay::wIntoALinkedFile) << where;
                    if (way == TWay::wIntoALinkedFile) {
                        TFileStream reading(input, TFileMode::fmOpenRead);
                        RenumberPlaceholders(reading, writing, options, part);
                    } else {
                        RenumberPlaceholders(writing, writing, options, part);
                    }
                    writing.Commit();
                }
                ASSERT_TRUE(ReadFile(path) == whole.view()) << where;
                std::map<std::string, std::string> expected = {{"cat.po", std::string(whole.view())}};
                if (way != TWay::wOntoItself)
                    expected["second.po"] = std::string(whole.view());
                if (way == TWay::wIntoALinkedFile)
                    expected["in.po"] = text;
                ASSERT_EQ(Snapshot(dir.Path()), expected) << where << "\n" << Listing(Snapshot(dir.Path()));
            }
        }
    }
}

const WayCase kWays[] = {
    {"OntoItself", TWay::wOntoItself},
    {"OntoItselfInPlace", TWay::wOntoItselfInPlace},
    {"IntoALinkedFile", TWay::wIntoALinkedFile},
};
INSTANTIATE_TEST_SUITE_P(Ways, InPlaceStream, testing::ValuesIn(kWays),
                         [](const auto& info) { return info.param.name; });

// Read in place, the stream reads the copy of the old text, and again from
// its start; destroyed before its commit once it has written part of the new
// text, it puts the old text back from that copy and removes the copy.
TEST(InPlaceStreamRollBack, PutsBackTheOldTextFromTheCopy)
{
    TTempDir dir;
    const std::string path = dir / "cat.po";
    const std::string old = Fixture("he.po");
    WriteFile(path, old);
    fs::create_hard_link(PathOf(path), PathOf(dir / "second.po"));
    TLoadedText loaded;
    {
        TFileStream reading(path, TFileMode::fmOpenRead);
        loaded = reading.Loaded();
    }
    {
        TFileStream writing(path, TFileMode::fmCreate);
        ASSERT_TRUE(writing.WritesInPlace());
        ASSERT_TRUE(writing.ConfirmWritesOver(loaded));
        std::string part(100, '\0');
        ASSERT_EQ(writing.Read(part.data(), 60), 60u);
        ASSERT_EQ(writing.Read(part.data() + 60, 40), 40u);
        EXPECT_EQ(part, old.substr(0, 100));
        writing.ReadAgain();
        std::string again(old.size() + 1, '\0');
        std::size_t got = 0;
        while (const std::size_t n = writing.Read(again.data() + got, again.size() - got))
            got += n;
        EXPECT_EQ(again.substr(0, got), old);
        writing.Reserve(9);
        writing.WriteBuffer("new text\n", 9);
        // (The file itself cannot be read meanwhile where the stream holds it
        // unshared.)
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(PathOf(dir.Path())))
            names.push_back(Utf8Of(entry.path().filename()));
        EXPECT_EQ(names.size(), 3u) << "the copy is beside the file";
    }
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"cat.po", old}, {"second.po", old}}));
}

} // namespace
