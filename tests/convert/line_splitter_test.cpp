// Cutting a text given in pieces into lines: the same lines and breaks
// whatever the pieces, with either form of the scan.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "convert/LineSplitter.h"
#include "platform/rtl/bytescan.h"

namespace {

using Lines = std::vector<std::pair<std::string, std::string>>; // each line and its break

struct TCollected : TLineSink {
    Lines lines;
    std::vector<std::string> misjudged; // the lines whose '%' was told wrong
    void Line(std::string_view line, std::string_view lineBreak, bool holdsPercent) override
    {
        lines.emplace_back(std::string(line), std::string(lineBreak));
        if (holdsPercent != (line.find('%') != std::string_view::npos))
            misjudged.emplace_back(line);
    }
};

// The lines as the string list finds them, a byte at a time.
Lines Reference(const std::string& text)
{
    Lines lines;
    std::string line;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            lines.emplace_back(std::exchange(line, {}), "\r\n");
            ++at;
        } else if (text[at] == '\r' || text[at] == '\n') {
            lines.emplace_back(std::exchange(line, {}), std::string(1, text[at]));
        } else {
            line += text[at];
        }
    }
    if (!line.empty())
        lines.emplace_back(line, "");
    return lines;
}

Lines Split(const std::string& text, std::size_t piece)
{
    TCollected collected;
    TLineSplitter splitter(collected);
    for (std::size_t at = 0; at < text.size(); at += piece)
        splitter.Feed(std::string_view(text).substr(at, piece));
    splitter.Finish();
    EXPECT_EQ(collected.misjudged, std::vector<std::string>{}) << "whether a line holds a '%', pieces of " << piece;
    return collected.lines;
}

class LineSplitterForm : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { ByteScan::AllowSse2(GetParam()); }
    void TearDown() override { ByteScan::AllowSse2(true); }
};

TEST_P(LineSplitterForm, CutsAsTheStringListWhateverThePieces)
{
    std::vector<std::string> texts = {
        "",
        "x",
        "\r",
        "\n",
        "\r\n",
        "\n\r",
        "\r\r\n\n",
        "no break at the end",
        "ends in CR\r",
        std::string("NUL\0bytes\0\r\n\0", 14),
        "msgid \"a\"\r\nmsgstr \"b\"\rmsgid \"c\"\nmsgstr \"d\"\r\n",
    };
    // A CR LF, a CR alone and an LF at each place around the blocks of the scan.
    for (std::size_t at = 0; at < 2 * ByteScan::kBlock + 3; ++at)
        for (const char* lineBreak : {"\r\n", "\r", "\n"})
            texts.push_back(std::string(at, 'a') + lineBreak + std::string(2 * ByteScan::kBlock, 'b') + "\r\n\r");
    // A '%' at each place around the blocks and the breaks: whether its
    // line holds one is told from the same scan.
    for (std::size_t at = 0; at < 2 * ByteScan::kBlock + 3; ++at)
        for (const char* lineBreak : {"\r\n", "\r", "\n"}) {
            std::string text = std::string(ByteScan::kBlock + 5, 'a') + lineBreak + std::string(ByteScan::kBlock, 'b') +
                               lineBreak + "c";
            text.insert(at, "%");
            texts.push_back(text);
        }
    texts.insert(texts.end(), {"%", "%\r", "\r%", "%\r\n%", "%%\n\n%"});
    std::string mixed; // many lines of every length and break
    for (int i = 0; i < 400; ++i)
        mixed += std::string(static_cast<std::size_t>(i * 7 % 150), i % 5 == 0 ? '%' : 'm') + (i % 3 == 0 ? "\r\n"
                                                                                               : i % 3    ? "\n"
                                                                                                          : "\r");
    texts.push_back(mixed);
    for (const std::string& text : texts) {
        const Lines expected = Reference(text);
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{100}, std::max<std::size_t>(text.size(), 1)})
            EXPECT_EQ(Split(text, piece), expected) << "piece " << piece << ", text of " << text.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, LineSplitterForm, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sse2" : "Plain"; });

} // namespace
