// The one pass over a whole text against the rules applied line by line as
// they are written, in both forms of the byte scan (SSE2 and plain): every
// line-break and placeholder case, each one placed across every boundary of
// the pass's 64-byte blocks, its pieces and its runs written from the text.

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "convert/CountAhead.h"
#include "convert/RenumberInParallel.h"
#include "convert/RenumberPlaceholders.h"
#include "convert/RenumberStream.h"
#include "convert/RenumberText.h"
#include "platform/rtl/bytescan.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/test_files.h"

using namespace std::literals;

namespace {

// The text-to-lines, renumbering and lines-to-text rules, byte by byte.
std::string ByTheRules(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0, at = 0;
    while (at < text.size()) {
        if (text[at] != '\r' && text[at] != '\n') {
            ++at;
            continue;
        }
        lines.push_back(text.substr(start, at - start));
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        start = ++at;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    std::string out;
    int counter = 1;
    for (std::string_view line : lines) {
        if (line.starts_with("msgid") || line.starts_with("msgstr"))
            counter = 1;
        char previous = '\0';
        for (char c : line) {
            if (previous == '%' && (c == 'd' || c == 'c' || c == 's'))
                out += std::to_string(counter++);
            else
                out += c;
            previous = c;
        }
        out += "\r\n";
    }
    return out;
}

struct TCollected final : TTextPieces {
    std::string text;
    std::size_t count = 0, empty = 0;
    void Take(std::string_view piece) override
    {
        text.append(piece);
        ++count;
        empty += piece.empty();
    }
};

// The whole result in one buffer.
std::string Whole(std::string_view text)
{
    TByteBuffer out;
    RenumberText(text, out);
    return std::string(out.view());
}

// Empty lines that fill whole blocks, which the pass writes at once, after a
// line break of each kind.
const std::string kEmptyLines(130, '\n'), kEmptyLinesAfterCR = "\r" + std::string(70, '\n'),
                                          kEmptyLinesAfterKeyword = "msgid %s\n" + std::string(70, '\n') + "msgstr %s";

// Texts in which what the pass treats alone falls on either side of a block
// boundary, of the first block and of later ones, and at the end of the text.
const std::string_view kPieces[] = {
    kEmptyLines,
    kEmptyLinesAfterCR,
    kEmptyLinesAfterKeyword,
    "\r\n",
    "\r",
    "\n",
    "\n\r",
    "\r\r\n",
    "\n\n",
    "%s",
    "%d%c",
    "%%s",
    "%%%s",
    "%\ns",
    "%\r\nd",
    "\nmsgid %s",
    "\r\nmsgstr %s",
    "\rmsgid%s",
    "\nmsgi %s",
    "\nmsgst%d",
    "\nmsgid\n%s",
    "\nm",
    "\nmsgid",
    "%",
    "msgid",
    "\0%s\0"sv,
};

std::vector<std::string> BoundaryTexts()
{
    std::vector<std::string> texts;
    const std::string before = "msgid \"%s\"\n#, c-format\n";
    for (std::string_view piece : kPieces) {
        for (std::size_t boundary : {64u, 128u, 192u, 640u}) {
            for (std::size_t back = 0; back <= piece.size() + 1 && back <= boundary; ++back) {
                std::string text(boundary - back, 'x');
                text.replace(0, std::min(before.size(), text.size()), before, 0, std::min(before.size(), text.size()));
                text += piece;
                texts.push_back(text); // ending there
                texts.push_back(text + "x%s y\r\nz%d\n");
            }
        }
    }
    return texts;
}

class RenumberTextForm : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { ByteScan::AllowSse2(GetParam()); }
    void TearDown() override { ByteScan::AllowSse2(true); }
};

TEST_P(RenumberTextForm, RunsTheFormAsked)
{
#if ORDINEX_HAS_SSE2_FORMS
    // Every processor this is built for has SSE2; the run-time check must find it.
    EXPECT_EQ(ByteScan::UseSse2(), GetParam());
#else
    EXPECT_FALSE(ByteScan::UseSse2());
#endif
}

TEST_P(RenumberTextForm, GivesWhatTheRulesGive)
{
    const std::string cases[] = {
        "",
        "a",
        "\n",
        "\r",
        "\r\n",
        "\n\r",
        "a\nb",
        "a\n",
        "a\r\nb\r\n",
        "a\rb\r",
        "a\n\rb",
        "a\r\r\nb",
        "\n\r\n\r\n",
        std::string(40, '\n'),
        std::string(200, '\r'),
        "\0\0"s,
        "a\0b\nc\0"s,
        "\xEF\xBB\xBFmsgid \"%s\"\n%s",
        "a\xC2\x85"
        "b\xE2\x80\xA8"
        "c\f\v\x1E"
        "d",
        "%s",
        "%s%s",
        "%ss%sd",
        "%%s",
        "%%%s",
        "100%% sure",
        "%5d %ld %i %u %x %f %S %D %C %1$s %.*s",
        "50%",
        "dcs sdc",
        "%d of %c%%",
        "%s\0%s"s,
        "%\0s"s,
        "msgid \"%s %s\"\nmsgstr \"%s\"\n\"%s\"\n",
        "%s %s\nmsgid \"%s\"",
        "msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"%d\"\nmsgstr[1] \"%d\"\n",
        "%s\nmsgidx %s\n%s\nmsgstrings %s",
        "msgid \"%s\"\nmsgctxt \"%s\"",
        "msgstr \"%s\"\n# %s is a path",
        "msgid \"%s\"\n#~ msgid \"%s\"\n#~ msgstr \"%s\"",
        "msgid \"%s\"\n  msgid \"%s\"\n\tmsgstr \"%s\"",
        "msgid %s\nMSGID %s\nMsgstr %s",
        "msgid %s\nmsgi %s\nmsgst %s\nmsg %s",
        "50%\ns then %s\n%\nd",
        "%s\n\n\n%s",
        std::string(5000, '%') + "s",
        // Blocks of empty lines, and the line after them resetting the counter.
        "%s %s" + std::string(59 + 64, '\n') + "msgid %s",
        "%s" + std::string(1000, '\n') + "%s",
        std::string(63, 'x') + "\r" + std::string(128, '\n') + "msgstr %s %s\n%s",
        [] {
            std::string s;
            for (int i = 0; i < 1200; ++i)
                s += "%s";
            return s;
        }(),
    };
    for (const std::string& text : cases)
        EXPECT_EQ(Whole(text), ByTheRules(text)) << testing::PrintToString(text);
}

TEST_P(RenumberTextForm, GivesTheSameAcrossEveryBlockBoundary)
{
    for (const std::string& text : BoundaryTexts())
        ASSERT_EQ(Whole(text), ByTheRules(text)) << testing::PrintToString(text);
}

TEST_P(RenumberTextForm, ConvertsTheCataloguesWithEveryBreak)
{
    for (const char* name : {"sq.po", "he.po", "ja.po"}) {
        const std::string lf = Fixture(name), expected = Fixture("expected/"s + name);
        for (const char* breakText : {"\n", "\r\n", "\r"}) {
            std::string text;
            for (char c : lf)
                text += c == '\n' ? std::string(breakText) : std::string(1, c);
            EXPECT_TRUE(Whole(text) == expected) << name << " with " << testing::PrintToString(breakText);
        }
    }
}

// Texts made of the pieces that matter, in a fixed random order, long enough
// to meet every block boundary many times over.
TEST_P(RenumberTextForm, GivesTheSameForMixedTexts)
{
    const std::string_view words[] = {"%",  "s",  "d",    "c", "m",    "msgid ", "msgstr",
                                      "\r", "\n", "\r\n", "x", "\0"sv, "%s"};
    std::mt19937 random(19);
    for (int text = 0; text < 20; ++text) {
        std::string mixed;
        while (mixed.size() < 20000)
            mixed += words[random() % std::size(words)];
        ASSERT_EQ(Whole(mixed), ByTheRules(mixed)) << "text " << text;
    }
}

// The result handed over in pieces, through the buffer and straight from
// the text, is the same whatever size the pieces are.
TEST_P(RenumberTextForm, HandsOverTheSameInPieces)
{
    const std::string longRun(100000, 'y');
    const std::string text = Fixture("sq.po") + "msgstr \"" + longRun + "%s\"\n" + longRun + "\r\n%d" + longRun + "\r" +
                             Fixture("ja.po") + longRun;
    const std::string expected = ByTheRules(text);
    for (std::size_t piece :
         {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{4096}, std::size_t{1} << 20}) {
        TByteBuffer out;
        TCollected collected;
        RenumberText(text, out, piece, &collected);
        EXPECT_TRUE(collected.text == expected) << "pieces of " << piece;
        EXPECT_EQ(collected.empty, 0u);
        EXPECT_GT(collected.count, 1u);
    }
}

// With positional forms numbered, the pass gives what the string list's rule
// gives, wherever a form falls against the blocks.
TEST_P(RenumberTextForm, NumbersPositionalFormsAsTheListDoes)
{
    const auto byTheList = [](const std::string& text) {
        TStringList list;
        list.SetText(text);
        RenumberPlaceholders(list, TPositionalForms::pfNumbered);
        return list.GetText();
    };
    std::vector<std::string> texts = {
        "msgid \"%1$s on %2$s\"\nmsgstr \"%2$s op %1$s\"\n",
        "%10$s %123$d %0$s %$s %01$s",
        "%1$5d %2$ld %1$u %1$",
        "%%1$s %%s",
        "%s %2$s %d",
        "%2$s%1$s%s",
        "%1$\ns",
        "%1$s",
    };
    for (const char* form : {"%1$s", "%12$d", "%3$c", "%1$5d", "%%2$s"}) {
        for (std::size_t boundary : {64u, 128u}) {
            for (std::size_t back = 0; back <= 6; ++back) {
                std::string text = "msgid \"%s\"\n" + std::string(boundary - back - 11, 'x') + form;
                texts.push_back(text);
                texts.push_back(text + " %s\r\nmsgstr %2$d");
            }
        }
    }
    for (const std::string& text : texts) {
        TByteBuffer out;
        RenumberText(text, out, 0, nullptr, TPositionalForms::pfNumbered);
        EXPECT_EQ(std::string(out.view()), byTheList(text)) << testing::PrintToString(text);
    }
}

// Keeps the pieces taken straight from the text as views until settled, as
// a writer on another thread does: a part read over too early shows.
struct TViewsUntilSettled final : TTextPieces {
    std::string text;
    std::vector<std::string_view> views;
    void Take(std::string_view piece) override { views.push_back(piece); }
    void TakeMade(TByteBuffer& made) override
    {
        Settle();
        text.append(made.view());
        made.clear();
    }
    void Settle() override
    {
        for (std::string_view view : views)
            text.append(view);
        views.clear();
    }
};

// `text` converted as read `part` bytes at a time, each read giving at most
// `given` of them.
std::string Streamed(std::string_view text, std::size_t part, std::size_t given,
                     TPositionalForms positional = TPositionalForms::pfKept)
{
    std::size_t at = 0;
    const TReadText read = TextReader(text, at, given);
    TByteBuffer out;
    TViewsUntilSettled pieces;
    RenumberStream(read, out, 64, pieces, positional, part);
    pieces.Settle();
    EXPECT_EQ(at, text.size());
    return pieces.text;
}

// Texts to read in parts: every case above, the catalogues with each kind
// of break, and positional forms whose digits run over several parts.
std::vector<std::string> PartTexts()
{
    std::vector<std::string> texts = BoundaryTexts();
    for (const char* name : {"sq.po", "ja.po"}) {
        const std::string lf = Fixture(name);
        std::string crlf, cr;
        for (char c : lf) {
            crlf += c == '\n' ? "\r\n" : std::string(1, c);
            cr += c == '\n' ? '\r' : c;
        }
        texts.insert(texts.end(), {lf, crlf, cr});
    }
    const std::string digits(300, '7');
    const std::string forms[] = {"%1$s",
                                 "%12$d",
                                 "%3$c",
                                 "%1$5d",
                                 "%%2$s",
                                 "%1$",
                                 "%1$\ns",
                                 "%" + digits + "$s",
                                 "%" + digits + "x",
                                 "%" + digits + "$",
                                 "%" + digits,
                                 "%1" + digits + "$c%s"};
    for (const std::string& form : forms) {
        for (std::size_t back = 0; back <= form.size() + 1 && back <= 100; ++back) {
            const std::string text = "msgid \"%s\"\n" + std::string(150 - back, 'x') + form;
            texts.push_back(text);
            texts.push_back(text + " %s\r\nmsgstr %2$d\n");
        }
    }
    texts.push_back("");
    texts.push_back("a");
    texts.push_back("\r");
    texts.push_back("%");
    texts.push_back(std::string(200000, 'y') + "%s\r\n" + std::string(70000, 'z') + "\r"); // handed straight
    return texts;
}

// Read in parts, every case above meets a part's end: a CR there with its LF
// next, a '%' before its letter, a keyword cut, NUL bytes, a positional form
// whose digits run over several parts; the result is the one the whole text
// gives.
TEST_P(RenumberTextForm, GivesTheSameReadInParts)
{
    const std::vector<std::string> texts = PartTexts();
    for (const auto& [part, given] : {std::pair<std::size_t, std::size_t>{1, 1},
                                      {7, 7},
                                      {64, 64},
                                      {64, 5},
                                      {4096, 4096},
                                      {1 << 20, 1 << 20},
                                      {1 << 20, 100000}}) {
        for (const std::string& text : texts) {
            ASSERT_TRUE(Streamed(text, part, given) == Whole(text))
                << "parts of " << part << ": " << testing::PrintToString(text.substr(0, 400));
            TByteBuffer numbered;
            RenumberText(text, numbered, 0, nullptr, TPositionalForms::pfNumbered);
            ASSERT_TRUE(Streamed(text, part, given, TPositionalForms::pfNumbered) == numbered.view())
                << "numbered, parts of " << part << ": " << testing::PrintToString(text.substr(0, 400));
        }
    }
}

// `text` renumbered in parallel, read `part` bytes at a time, each read
// giving at most `given` of them.
std::string InParallel(std::string_view text, std::size_t part, std::size_t given, unsigned threads,
                       TPositionalForms positional = TPositionalForms::pfKept)
{
    std::size_t at = 0;
    std::string written;
    RenumberInParallel(
        TextReader(text, at, given), [&](std::string_view piece) { written.append(piece); }, positional, part, threads);
    EXPECT_EQ(at, text.size());
    return written;
}

// Renumbered on several threads, a part cut before a keyword line starts
// afresh and one cut anywhere else carries on from the part before it:
// wherever the parts end, the result is the one the whole text gives.
TEST_P(RenumberTextForm, GivesTheSameRenumberedInParallel)
{
    std::vector<std::string> texts = PartTexts();
    // Keyword lines after every kind of break, and lines that only look like
    // them, so that parts are cut before most lines and some keywords are
    // not yet whole at a part's end.
    const char* const starts[] = {"msgid", "msgstr[0]", "msgi", "msgctxt", "msgstr", "m"};
    const char* const breaks[] = {"\r\n", "\n", "\r", "\n\r"};
    std::string entries;
    for (std::size_t i = 0; i < 400; ++i)
        entries += std::string(starts[i % 6]) + " \"%s" + std::string(i * 13 % 90, 'w') + "%d\"" + breaks[i % 4];
    texts.push_back(entries);
    // Long lines and texts broken by CR alone, cut in the middle of a line
    // with the count found ahead: placeholders, positional forms, digits and
    // '$' on either side of each place a cut could fall, keywords after a CR
    // near the cut, and a stretch with no place to cut at all (so the part
    // after it waits, and so do the ones after that until a part can be cut
    // before a keyword line after an LF).
    std::string adjacent, forms, crEntries;
    for (std::size_t i = 0; i < 12000; ++i)
        adjacent += i % 997 == 0 ? "%%s" : "%s";
    for (std::size_t i = 0; i < 900; ++i)
        forms += std::string(i % 7, 'q') + "%" + std::to_string(i % 40) + "$s" + (i % 3 == 0 ? " 99$" : "%d") + "%%c";
    for (std::size_t i = 0; i < 700; ++i)
        crEntries += std::string(starts[i % 6]) + " \"" + std::string(i * 17 % 70, 'w') + "%c%s\"" +
                     (i % 5 == 0 ? "\r\n" : "\r");
    std::string noPlace;
    for (std::size_t i = 0; i < 3000; ++i)
        noPlace += "%9$";
    texts.push_back(adjacent + "\n");
    texts.push_back(forms + "\r" + forms);
    texts.push_back(crEntries);
    texts.push_back(noPlace + "x\rmsgstr a%s" + adjacent + "\rmsgid %d\r" + noPlace + adjacent);
    texts.push_back(noPlace + "\r\nmsgstr a%s" + adjacent);
    std::size_t runs = 0;
    for (const auto& [part, given] :
         {std::pair<std::size_t, std::size_t>{7, 7}, {64, 64}, {64, 5}, {4096, 4096}, {65536, 10000}}) {
        for (const std::string& text : texts) {
            // Each run starts its threads, and a part for every few bytes costs
            // a few switches between them: the longer texts are cut in larger
            // parts, and the largest parts cut only texts longer than 4096.
            if (text.size() > (part < 64 ? 300 : part < 4096 ? 1000 : SIZE_MAX) || (part > 4096 && text.size() <= 4096))
                continue;
            // One thread or three, in turn from text to text.
            const unsigned threads = ++runs % 2 == 0 ? 1u : 3u;
            ASSERT_TRUE(InParallel(text, part, given, threads) == Whole(text))
                << threads << " threads, parts of " << part << ": " << testing::PrintToString(text.substr(0, 400));
            if (text.find('$') == std::string::npos)
                continue; // numbered forms change nothing else
            TByteBuffer numbered;
            RenumberText(text, numbered, 0, nullptr, TPositionalForms::pfNumbered);
            ASSERT_TRUE(InParallel(text, part, given, threads, TPositionalForms::pfNumbered) == numbered.view())
                << threads << " threads, numbered, parts of " << part << ": "
                << testing::PrintToString(text.substr(0, 400));
        }
    }
}

// The count ahead by the rules: the counter after the first `region` bytes,
// from `start` at the text's start; the first byte begins no line.
std::uint32_t CountByTheRules(std::string_view text, std::size_t region, std::uint32_t start)
{
    std::uint32_t value = start;
    for (std::size_t i = 1; i < region; ++i) {
        const bool lineStart = text[i - 1] == '\n' || (text[i - 1] == '\r' && text[i] != '\n');
        const std::string_view line = text.substr(i);
        if (lineStart && (line.starts_with("msgid") || line.starts_with("msgstr")))
            value = 1;
        if (text[i - 1] == '%' && (text[i] == 'd' || text[i] == 'c' || text[i] == 's'))
            ++value;
    }
    return value;
}

// From the text's start, with the count reset and with a count carried on
// (one that goes round past 2^32), ending at every place of the short texts
// and at places of the long ones: the count the rules give.
TEST_P(RenumberTextForm, CountsAheadAsTheRulesCount)
{
    std::vector<std::string> texts = BoundaryTexts();
    texts.push_back(Fixture("sq.po"));
    std::string cr = Fixture("ja.po");
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    texts.push_back(cr);
    std::string adjacent;
    for (std::size_t i = 0; i < 3000; ++i)
        adjacent += i % 101 == 0 ? "%\r\nmsgid %s" : "%s";
    texts.push_back(adjacent);
    for (const std::string& text : texts) {
        const std::size_t step = text.size() > 2000 ? 37 : 1;
        for (std::size_t region = 0; region <= text.size(); region += step) {
            for (const std::uint32_t start : {1u, 4294967000u}) {
                ASSERT_EQ(CountAhead(text, region, start), CountByTheRules(text, region, start))
                    << region << " bytes from " << start << " of " << testing::PrintToString(text.substr(0, 300));
            }
        }
    }
}

// The last line after an LF that resets the count, at or after each place:
// the same as a search back from the end, LF by LF, finds.
TEST_P(RenumberTextForm, FindsTheLastFreshStart)
{
    std::vector<std::string> texts = BoundaryTexts();
    texts.push_back(Fixture("sq.po"));
    for (const std::string& text : texts) {
        for (std::size_t from = 0; from <= text.size(); from += text.size() > 2000 ? 13 : 1) {
            std::size_t expected = 0;
            for (std::size_t at = text.size(); at-- > from;) {
                const std::string_view line = std::string_view(text).substr(at + 1);
                if (text[at] == '\n' && (line.starts_with("msgid") || line.starts_with("msgstr"))) {
                    expected = at + 1;
                    break;
                }
            }
            ASSERT_EQ(LastFreshStart(text, from), expected)
                << "from " << from << " in " << testing::PrintToString(text.substr(0, 300));
        }
    }
}

// A text is renumbered on several threads where it can be cut so that a part
// needs nothing of the one before, or only its count: not a text of empty
// lines (or of other bytes a cut may not follow), which one thread does best.
TEST(RenumberInParallel, CutsIntoPartsWhereAPartNeedsAtMostTheCount)
{
    std::string adjacent;
    for (std::size_t i = 0; i < 2000; ++i)
        adjacent += "%s";
    const struct {
        std::string text;
        bool cuts;
    } cases[] = {
        {adjacent, true},
        {"msgid \"%s\"\nmsgstr \"%s\"\n", true},
        {std::string(4000, 'x') + "%s", true},
        {std::string(4000, '%') + "%s%s%s", false},
        {std::string(4000, '\n'), false},
        {std::string(4000, '\r'), false},
        {std::string(4000, '%'), false},
        {std::string(4000, '7') + "$", false},
        {"ab", false},
    };
    for (const auto& [text, cuts] : cases)
        EXPECT_EQ(CutsIntoParts(text), cuts) << testing::PrintToString(text.substr(0, 40));
}

TEST(RenumberInParallel, RaisesAFailedReadOrWriteOnceEveryThreadHasStopped)
{
    const std::string text = LargeCatalogue(4 << 20);
    const std::string whole = Whole(text);
    for (const unsigned threads : {1u, 3u}) {
        // The read fails halfway: what was written is the start of the result.
        std::size_t at = 0;
        const TReadText reader = TextReader(text, at, 65536);
        std::string written;
        EXPECT_EQ(MessageOf<EReadError>([&] {
                      RenumberInParallel(
                          [&](char* data, std::size_t count) {
                              if (at >= text.size() / 2)
                                  throw EReadError("read failed halfway");
                              return reader(data, count);
                          },
                          [&](std::string_view piece) { written.append(piece); }, TPositionalForms::pfKept, 65536,
                          threads);
                  }),
                  "read failed halfway");
        EXPECT_TRUE(std::string_view(whole).starts_with(written)) << threads << " threads";
        EXPECT_LT(written.size(), whole.size());

        // The third write fails: no write follows it.
        at = 0;
        int writes = 0, after = 0;
        EXPECT_EQ(MessageOf<EWriteError>([&] {
                      RenumberInParallel(
                          TextReader(text, at, 65536),
                          [&](std::string_view) {
                              after += writes >= 3;
                              if (++writes == 3)
                                  throw EWriteError("third write failed");
                          },
                          TPositionalForms::pfKept, 65536, threads);
                  }),
                  "third write failed");
        EXPECT_EQ(writes, 3) << threads << " threads";
        EXPECT_EQ(after, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, RenumberTextForm, testing::Bool(),
                         [](const auto& info) { return info.param ? "Sse2" : "Plain"; });

} // namespace
