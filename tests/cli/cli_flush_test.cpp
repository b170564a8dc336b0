// ordinex-convert flushes what a crash could otherwise lose, in the order that
// keeps it: a new text before the rename that gives it its name, the name
// after that rename, and the copy of an old text before the file itself is
// overwritten. Seen in the calls a recording build writes down, whatever
// their number.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/call_trace.h"
#include "tests/cli/recording.h"
#include "tests/support/test_files.h"

namespace {

struct FlushCase {
    const char* name;
    std::vector<std::string> args;
    std::string expected;              // the fixture the last file named becomes; empty: not looked at
    std::vector<std::string> replaced; // given their new text by a rename (see kReplacesMayGoInPlace)
    std::string overwritten;           // given a second name, so written in place
    std::size_t largeInput = 0;        // in.po this large instead of sq.po: the threads that write behind
};
void PrintTo(const FlushCase& c, std::ostream* os) { *os << c.name; }

const FlushCase kFlushCases[] = {
    {"IntoAnotherFile", {"in.po", "out.po"}, "expected/sq.po", {"out.po"}, ""},
    {"IntoANewFile", {"in.po", "new.po"}, "expected/sq.po", {"new.po"}, ""},
    {"OntoItself", {"in.po", "in.po"}, "expected/sq.po", {"in.po"}, ""},
    {"LargeOntoItself", {"in.po", "in.po"}, "", {"in.po"}, "", std::size_t{3} << 20},
    {"InPlaceGroup", {"--in-place", "a.po", "b.po"}, "expected/he.po", {"a.po", "b.po"}, ""},
    {"OverwrittenInPlace", {"--in-place", "in.po"}, "expected/sq.po", {}, "in.po"},
    {"AnotherFileOverwrittenInPlace", {"in.po", "out.po"}, "expected/sq.po", {}, "out.po"},
};

class CliFlushes : public testing::TestWithParam<FlushCase> {};

TEST_P(CliFlushes, ComeBeforeWhatTheyProtect)
{
    const FlushCase& c = GetParam();
    TTempDir dir, record;
    const std::string input = c.largeInput > 0 ? LargeCatalogue(c.largeInput) : Fixture("sq.po");
    WriteFile(dir / "in.po", input);
    WriteFile(dir / "out.po", Fixture("he.po"));
    WriteFile(dir / "a.po", Fixture("ja.po"));
    WriteFile(dir / "b.po", Fixture("he.po"));
    if (!c.overwritten.empty())
        std::filesystem::create_hard_link(PathOf(dir / c.overwritten), PathOf(dir / "second name.po"));
    std::vector<bool> existed;
    for (const std::string& name : c.replaced)
        existed.push_back(Exists(dir / name));
    const std::string trace = record / "calls";

    const TProgramRun run = RunProgram(kRecordingProgram, c.args, Recording(dir.Path(), {"ORDINEX_TRACE=" + trace}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    if (!c.expected.empty()) {
        EXPECT_TRUE(ReadFile(dir / c.args.back()) == Fixture(c.expected)) << c.args.back();
    }

    const TCallTrace calls(trace);
    const auto expectOverwrite = [&](const std::string& name) {
        EXPECT_EQ(calls.CopyFlushedBeforeOverwrite(name, kFoldersAreFlushed), "") << calls.Listing();
        EXPECT_EQ(calls.OverwriteFlushed(name), "") << calls.Listing();
    };
    for (std::size_t i = 0; i < c.replaced.size(); ++i) {
        const std::string& name = c.replaced[i];
        if (existed[i] && kReplacesMayGoInPlace && !calls.Renamed(name)) {
            expectOverwrite(name);
            continue;
        }
        EXPECT_EQ(calls.NewTextFlushedBeforeItsName(name), "") << calls.Listing();
        EXPECT_EQ(calls.NameMadeDurable(name), "") << calls.Listing();
    }
    if (!c.overwritten.empty())
        expectOverwrite(c.overwritten);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliFlushes, testing::ValuesIn(kFlushCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
