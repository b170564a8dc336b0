// Built where std::size_t is 32 bits (the Windows program): there a line count
// kept in one would wrap past 2^32 lines, and the program checks files of any
// size. A 64-bit count cannot wrap within a test's time.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/CheckCatalogue.h"

namespace {

TEST(CheckCatalogue, NumbersAndCountsLinesBeyondFourBillion)
{
    constexpr std::uint64_t kBlankLines = std::uint64_t{1} << 32;
    const std::string blanks(std::size_t{4} << 20, '\n');
    std::vector<TCheckFinding> findings;
    TStreamedCheck check(TPositionalForms::pfNumbered, [&](const TCheckFinding& f) { findings.push_back(f); });
    for (std::uint64_t fed = 0; fed < kBlankLines; fed += blanks.size())
        check.Feed(blanks);
    check.Feed("msgid \"%s on %s\"\nmsgstr \"%2$s op %s\"\n");
    check.Finish();
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].line, kBlankLines + 2);
    // Every line break is rewritten as CR LF, the blank lines' too.
    EXPECT_EQ(findings[1].text, "not converted (4294967298 lines would change; the first is line 1)");
}

} // namespace
