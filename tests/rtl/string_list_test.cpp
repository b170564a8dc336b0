// The string list's text-to-lines and lines-to-text rules, in memory and
// through files, and the compact index it keeps.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/bytescan.h"
#include "platform/rtl/offsets.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_files.h"

using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

Lines LinesOf(const TStringList& list)
{
    Lines lines;
    for (std::size_t i = 0; i < list.Count(); ++i)
        lines.emplace_back(list[i]);
    return lines;
}

TStringList ListOf(const Lines& lines)
{
    TStringList list;
    for (const std::string& line : lines)
        list.Add(line);
    return list;
}

struct TextCase {
    const char* name;
    std::string text;
    Lines lines;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// A CR LF across the 16-byte parts of the blocks that breaks may be searched in.
const std::string kFifteen(15, 'x');

const TextCase kTextCases[] = {
    {"EmptyTextNoLines", "", {}},
    {"LastLineWithoutBreak", "a\nb", {"a", "b"}},
    {"BreakAtEndAddsNoLine", "a\n", {"a"}},
    {"OnlyABreak", "\n", {""}},
    {"LF", "a\nb\n", {"a", "b"}},
    {"CRLF", "a\r\nb\r\n", {"a", "b"}},
    {"LoneCR", "a\rb\r", {"a", "b"}},
    {"LFThenCRGivesEmptyLine", "a\n\rb", {"a", "", "b"}},
    {"CRThenCRLF", "a\r\r\nb", {"a", "", "b"}},
    {"EmptyLines", "\n\r\n\r\n", {"", "", ""}},
    {"NulIsContent", "a\0b\nc\0"s, {"a\0b"s, "c\0"s}},
    {"OnlyNuls", "\0\0"s, {"\0\0"s}},
    {"ByteOrderMarkKept", "\xEF\xBB\xBFmsgid \"\"\n", {"\xEF\xBB\xBFmsgid \"\""}},
    {"OtherBreaksAreContent",
     "a\xC2\x85"
     "b\xE2\x80\xA8"
     "c\f\v\x1E"
     "d",
     {"a\xC2\x85"
      "b\xE2\x80\xA8"
      "c\f\v\x1E"
      "d"}},
    {"CRLFAcrossBlocks", kFifteen + "\r\n" + kFifteen + "\r" + kFifteen + "\n\r", {kFifteen, kFifteen, kFifteen, ""}},
    {"ManyEmptyLines", std::string(40, '\n'), Lines(40, "")},
};

class TextToLines : public testing::TestWithParam<TextCase> {};

TEST_P(TextToLines, SplitsAsTheRuleSays)
{
    TStringList list;
    list.SetText(GetParam().text);
    EXPECT_EQ(LinesOf(list), GetParam().lines);
}

TEST_P(TextToLines, LoadsTheSameFromAFile)
{
    TTempDir dir;
    WriteFile(dir / "in.po", GetParam().text);
    TStringList list;
    list.LoadFromFile(dir / "in.po");
    EXPECT_EQ(LinesOf(list), GetParam().lines);
}

// The rule byte by byte: a line ends at CR LF, CR or LF; a last line without a break
// counts when it holds something.
Lines SplitByteByByte(const std::string& text)
{
    Lines lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            line += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        lines.push_back(std::exchange(line, {}));
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Both forms of the block scan: the plain one, and SSE2 (where the processor has it).
class TextToLinesAtBlockBoundaries : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { ByteScan::AllowSse2(GetParam()); }
    void TearDown() override { ByteScan::AllowSse2(true); }
};

// Every kind of break at every offset of a text of four 64-byte blocks and a part, so
// that a break falls on each side of each block boundary and a CR LF straddles each one;
// whatever width the scanner reads, the lines are the rule's.
TEST_P(TextToLinesAtBlockBoundaries, ABreakAtEveryOffsetSplitsAsTheRuleSays)
{
    constexpr std::size_t kLength = 4 * 64 + 23;
    for (const std::string& lineBreak : {"\n"s, "\r"s, "\r\n"s, "\n\r"s, "\r\r\n"s, "\n\n"s}) {
        for (std::size_t at = 0; at + lineBreak.size() <= kLength; ++at) {
            std::string text = std::string(at, 'a') + lineBreak;
            text += std::string(kLength - text.size(), 'b');
            TStringList list;
            list.SetText(text);
            ASSERT_EQ(LinesOf(list), SplitByteByByte(text))
                << "break " << testing::PrintToString(lineBreak) << " at offset " << at;
        }
    }
}

TEST_P(TextToLinesAtBlockBoundaries, TextsOfBreaksOnlyAndEveryOtherByte)
{
    // Breaks in every byte and in every second byte, for every length across three blocks.
    for (const std::string& unit : {"\n"s, "\r"s, "\r\n"s, "x\n"s, "x\r"s, "\rx"s, "x\r\n"s}) {
        std::string text;
        while (text.size() < 3 * 64 + 5) {
            text += unit;
            TStringList list;
            list.SetText(text);
            ASSERT_EQ(LinesOf(list), SplitByteByByte(text)) << testing::PrintToString(unit) << " x " << text.size();
        }
    }
    // And through a file, whose text arrives in the buffer's own blocks.
    std::string dense;
    for (int i = 0; i < 1000; ++i)
        dense += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "y\r" : "\n";
    TTempDir dir;
    WriteFile(dir / "dense.po", dense);
    TStringList list;
    list.LoadFromFile(dir / "dense.po");
    EXPECT_EQ(LinesOf(list), SplitByteByByte(dense));
}

INSTANTIATE_TEST_SUITE_P(Forms, TextToLinesAtBlockBoundaries, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sse2" : "Plain"; });

INSTANTIATE_TEST_SUITE_P(Cases, TextToLines, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return info.param.name; });

struct LinesCase {
    const char* name;
    Lines lines;
    std::string text;
};
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

const LinesCase kLinesCases[] = {
    {"NoLinesNoText", {}, ""},
    {"EmptyLine", {""}, "\r\n"},
    {"EveryLineEndsInCRLF", {"a", "b"}, "a\r\nb\r\n"},
    {"NulKept", {"a\0b"s}, "a\0b\r\n"s},
    {"BreaksInsideALineWrittenAsTheyAre", {"x\ny", "z\r", "\n"}, "x\ny\r\nz\r\r\n\n\r\n"},
};

class LinesToText : public testing::TestWithParam<LinesCase> {};

TEST_P(LinesToText, EndsEveryLineWithCRLF)
{
    const TStringList list = ListOf(GetParam().lines);
    EXPECT_EQ(list.GetText(), GetParam().text);
    EXPECT_EQ(list.TextSize(), GetParam().text.size());
    EXPECT_EQ(LinesOf(list), GetParam().lines); // added lines read back as given
}

TEST_P(LinesToText, SavesTheSameToAFile)
{
    TTempDir dir;
    ListOf(GetParam().lines).SaveToFile(dir / "out.po");
    EXPECT_EQ(ReadFile(dir / "out.po"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinesToText, testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return info.param.name; });

// Loaded text is saved with its breaks rewritten; a list whose breaks are all
// CR LF already is written as it is. Both ways must give the same bytes.
TEST(StringListRoundTrip, RewritesEveryBreakAsCRLF)
{
    const std::string longLine(300000, 'x'); // longer than the block text is written in
    const struct {
        std::string read, written;
    } cases[] = {
        {"a\nb", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\rb\n\r", "a\r\nb\r\n\r\n"},
        {longLine + "\n" + longLine + "\ny\n", longLine + "\r\n" + longLine + "\r\ny\r\n"},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        TStringList list;
        list.SetText(c.read);
        EXPECT_EQ(list.GetText(), c.written);
        WriteFile(dir / "in.po", c.read);
        list.LoadFromFile(dir / "in.po");
        list.SaveToFile(dir / "out.po");
        EXPECT_EQ(ReadFile(dir / "out.po"), c.written) << c.read.substr(0, 20);
    }
}

TEST(StringListRoundTrip, LoadReplacesWhatTheListHeld)
{
    TTempDir dir;
    WriteFile(dir / "in.po", "new\n");
    TStringList list = ListOf({"old", "lines"});
    list.LoadFromFile(dir / "in.po");
    EXPECT_EQ(LinesOf(list), Lines{"new"});
    EXPECT_EQ(list.GetText(), "new\r\n");
}

// Eight-bit words make the carries happen after 256 instead of 4 GiB.
TEST(OffsetList, KeepsValuesBeyondTheRangeOfItsWords)
{
    const std::vector<std::uint64_t> values = {0, 5, 255, 256, 256, 300, 1000, 1000, 70000, 70001};
    TOffsetList<std::uint8_t> list;
    for (std::uint64_t v : values)
        list.push_back(v);
    ASSERT_EQ(list.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(list[i], values[i]) << i;

    std::vector<std::uint64_t> before;
    list.RewriteAll([&before](std::uint64_t previous, std::uint64_t v) {
        before.push_back(previous);
        return v * 3 + 1;
    });
    EXPECT_EQ(before, (std::vector<std::uint64_t>{0, 0, 5, 255, 256, 256, 300, 1000, 1000, 70000}));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(list[i], values[i] * 3 + 1) << i;
    EXPECT_EQ(list.back(), 70001u * 3 + 1);
}

TEST(ByteBuffer, KeepsItsBytesWhileGrowingIntoMappedMemory)
{
    TByteBuffer buffer;
    std::string expected;
    for (int step = 0; step < 40; ++step) { // from malloc to mapped blocks, moved by mremap
        const std::string piece(1 << 18, static_cast<char>('a' + step % 26));
        buffer.append(piece);
        expected += piece;
    }
    ASSERT_EQ(buffer.size(), expected.size());
    EXPECT_TRUE(buffer.view() == expected);

    TByteBuffer moved = std::move(buffer);
    EXPECT_TRUE(moved.view() == expected);
    EXPECT_EQ(buffer.size(), 0u);
}

} // namespace
