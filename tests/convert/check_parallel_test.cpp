// The check on several threads against the check on one: the same findings
// in the same order, with the same lines and texts, wherever the parts are
// cut and whatever the part before a cut leaves open.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/CheckCatalogue.h"
#include "convert/CheckInParallel.h"
#include "platform/rtl/sysutils.h"
#include "tests/convert/catalogue_variants.h"
#include "tests/support/test_files.h"

namespace {

// Every finding as its kind, line and text.
std::vector<std::string> Flat(const std::vector<TCheckFinding>& findings)
{
    std::vector<std::string> flat;
    for (const TCheckFinding& f : findings)
        flat.push_back(std::to_string(static_cast<int>(f.kind)) + " " + std::to_string(f.line) + " " + f.text);
    return flat;
}

// `text` read up to `count` bytes a call; EReadError once `failAt` bytes are read.
TReadText Reader(const std::string& text, std::size_t& at, std::size_t failAt = std::string::npos)
{
    return [&text, &at, failAt](char* data, std::size_t count) {
        if (at >= failAt)
            throw EReadError("read failed halfway");
        count = std::min(count, text.size() - at);
        std::copy_n(text.data() + at, count, data);
        at += count;
        return count;
    };
}

std::vector<std::string> InParallel(const std::string& text, const TConversionOptions& options, std::size_t piece,
                                    std::size_t part, unsigned threads)
{
    std::vector<TCheckFinding> findings;
    std::size_t at = 0;
    CheckInParallel(
        Reader(text, at), options, [&](const TCheckFinding& f) { findings.push_back(f); }, piece, part, threads);
    return Flat(findings);
}

// Entries whose state runs on past an empty line, each meant to meet a cut
// just after it: the header's single plural form judged later, a msgctxt
// before the empty line, a fuzzy flag over it, a comment block of the next
// entry's flags, a string continued after it, an msgstr with no msgid in
// the part, a count of placeholders that runs on into a msgctxt, a second
// header with another count, obsolete entries, date formats over lines.
const char* const kStraddling[] = {
    "msgid \"\"\nmsgstr \"\"\n\"Plural-Forms: nplurals=1; plural=0;\\n\"\n\n"
    "msgid \"%d file in %s\"\nmsgid_plural \"%d files in %s\"\nmsgstr[0] \"%s: %d\"\n\n",
    "#, c-format\nmsgid \"%s of %d\"\nmsgid_plural \"%s of %d all\"\nmsgstr[0] \"%d of %s\"\nmsgstr[1] \"%d %s\"\n\n",
    "msgctxt \"menu\"\n\nmsgid \"%s and %d\"\nmsgstr \"%d and %s\"\n\n",
    "#, fuzzy\n\n#: a.c:1\nmsgid \"%s then %d\"\nmsgstr \"%d then %s\"\n\n",
    "# translators: %s is a name\n\n#, no-c-format\nmsgid \"%s %%\"\nmsgstr \"%s %d\"\n\n",
    "msgid \"%s to %s\"\nmsgstr \"%s\"\n\n\"%s stray %d\"\nmsgstr \"%d\"\n\n",
    "msgid \"a %s\"\nmsgstr \"b %s\"\n\nmsgctxt \"%s1 %d\"\nmsgid \"%d at %s\"\nmsgstr \"%s at %d\"\n\n",
    "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=3;\\n\"\n\n"
    "msgid \"%d day\"\nmsgid_plural \"%d days\"\nmsgstr[0] \"%d Tag %s\"\nmsgstr[1] \"%d Tage\"\n\n",
    "#~ msgid \"%s old\"\n\n#~ msgstr \"%d alt\"\n\nmsgid \"%1$s keeps %s\"\nmsgstr \"%s\"\n\n",
    "#, c-format\nmsgid \"%d/%m/%Y \"\n\"%H:%M\"\nmsgstr \"%m.\"\n\"%d.%Y %s\"\n\n",
    "#, c-format, no-c-format\nmsgid \"%ld of %s\"\nmsgstr \"%s von %lu\"\n\n\n\n",
    "msgid \"%s\"\nmsgstr \"%s%d2\"\n\n#\n\nmsgid \"x\"\nmsgstr \"y %I64d %s\"",
};

// The straddling entries in orders that put each after every other.
std::vector<std::string> StraddlingTexts()
{
    std::vector<std::string> texts;
    const std::size_t count = std::size(kStraddling);
    for (std::size_t step = 1; step < count; step += 4) {
        std::string text;
        for (std::size_t i = 0, at = 0; i < count; ++i, at = (at + step) % count)
            text += kStraddling[at];
        texts.push_back(text);
    }
    return texts;
}

std::vector<std::string> WithEachBreak(const std::vector<std::string>& lf)
{
    std::vector<std::string> texts;
    for (const std::string& text : lf)
        for (const char* lineBreak : {"\n", "\r\n", "\r"})
            texts.push_back(WithBreaks(text, lineBreak));
    return texts;
}

std::string Described(const TConversionOptions& options, std::size_t part, unsigned threads)
{
    return "part " + std::to_string(part) + ", " + std::to_string(threads) + " threads, keep " +
           std::to_string(options.keepNoCFormat) + ", flags " + std::to_string(options.formatFlags) + ", LF " +
           std::to_string(options.lineBreaks == TLineBreaks::lbLf) + ", numbered " +
           std::to_string(options.positional == TPositionalForms::pfNumbered);
}

TEST(CheckInParallel, CraftedStraddlingTextsGiveTheOneThreadFindings)
{
    for (const std::string& text : WithEachBreak(StraddlingTexts())) {
        for (const TConversionOptions& options : OptionSets(true)) {
            const std::vector<std::string> expected = Flat(CheckCatalogue(text, options));
            for (const std::size_t part : {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 377})
                for (const unsigned threads : {1u, 3u})
                    ASSERT_EQ(InParallel(text, options, 5, part, threads), expected)
                        << Described(options, part, threads) << ": " << testing::PrintToString(text);
        }
    }
}

TEST(CheckInParallel, FixturesGiveTheOneThreadFindings)
{
    std::vector<std::string> fixtures;
    for (const char* name : {"he.po", "ja.po", "sq.po"})
        fixtures.push_back(Fixture(name));
    fixtures.push_back(WithEveryOtherNoCFormat(Fixture("ja.po")));
    for (const std::string& text : WithEachBreak(fixtures)) {
        for (const TConversionOptions& options : OptionSets(true)) {
            const std::vector<std::string> expected = Flat(CheckCatalogue(text, options));
            for (const auto& [piece, part] :
                 {std::pair<std::size_t, std::size_t>{64, 200}, {1000, 3000}, {4096, 40000}})
                for (const unsigned threads : {1u, 2u, 3u})
                    ASSERT_EQ(InParallel(text, options, piece, part, threads), expected)
                        << Described(options, part, threads) << ": " << testing::PrintToString(text.substr(0, 200));
        }
    }
}

// Where the read fails: the one-thread check's findings of the text read
// before, then the failure.
TEST(CheckInParallel, ReadFailingHalfwayGivesTheFindingsOfTheTextBefore)
{
    std::string lf;
    for (const std::string& straddling : StraddlingTexts())
        lf += straddling;
    lf = Fixture("ja.po") + lf + Fixture("sq.po");
    TConversionOptions flags;
    flags.keepNoCFormat = flags.formatFlags = true;
    // CR alone: no place to cut, and the rest is checked on one thread.
    for (const auto& [text, options] :
         {std::pair{lf, TConversionOptions{}}, {lf, flags}, {WithBreaks(lf, "\r"), flags}}) {
        for (const std::size_t failAt : {std::size_t{0}, text.size() / 3 + 11, text.size() - 7}) {
            const std::size_t piece = 97;
            std::vector<TCheckFinding> expected;
            {
                TStreamedCheck check(options, [&](const TCheckFinding& f) { expected.push_back(f); });
                for (std::size_t at = 0; at < failAt; at += piece)
                    check.Feed(std::string_view(text).substr(at, piece));
            }
            for (const unsigned threads : {1u, 3u}) {
                std::vector<TCheckFinding> findings;
                std::size_t at = 0;
                EXPECT_EQ(MessageOf<EReadError>([&] {
                              CheckInParallel(
                                  Reader(text, at, failAt), options,
                                  [&](const TCheckFinding& f) { findings.push_back(f); }, piece, 500, threads);
                          }),
                          "read failed halfway");
                EXPECT_EQ(Flat(findings), Flat(expected)) << "failing at " << failAt << ", " << threads << " threads";
            }
            EXPECT_FALSE(failAt > text.size() / 2 && expected.empty()) << "the text before finds nothing";
        }
    }
}

// A sink that fails (output that cannot be written) stops the check with
// its error, every thread stopped, the findings before it given.
TEST(CheckInParallel, RaisesTheSinksFailure)
{
    std::string text = Fixture("ja.po");
    for (const std::string& straddling : StraddlingTexts())
        text += straddling;
    const std::vector<std::string> expected = Flat(CheckCatalogue(text, TConversionOptions{}));
    ASSERT_GT(expected.size(), 6u);
    for (const unsigned threads : {1u, 3u}) {
        std::vector<TCheckFinding> findings;
        std::size_t at = 0;
        EXPECT_EQ(MessageOf<EWriteError>([&] {
                      CheckInParallel(
                          Reader(text, at), TConversionOptions{},
                          [&](const TCheckFinding& f) {
                              if (findings.size() == 5)
                                  throw EWriteError("output closed");
                              findings.push_back(f);
                          },
                          64, 300, threads);
                  }),
                  "output closed");
        EXPECT_EQ(Flat(findings), std::vector<std::string>(expected.begin(), expected.begin() + 5));
    }
}

} // namespace
