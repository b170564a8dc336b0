// ordinex-convert as scripts run it: arguments, exit codes, what it prints.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/failure_cases.h"
#include "tests/support/huge_file.h"
#include "tests/support/run_command.h"
#include "tests/support/test_files.h"

namespace {

const std::string kUsageStart = "Usage: ordinex-convert [--positional] INPUT OUTPUT\n";

// ---- Usage ----

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string problem;
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

const UsageCase kUsageErrors[] = {
    {"NoArguments", {}, "no file names given"},
    {"OneName", {"a.po"}, "expected two file names, INPUT and OUTPUT"},
    {"ThreeNames", {"a.po", "b.po", "c.po"}, "expected two file names, INPUT and OUTPUT"},
    {"InPlaceWithoutFiles", {"--in-place"}, "no file names given"},
    {"UnknownOption", {"--bogus", "a.po", "b.po"}, "unknown option --bogus"},
    {"UnknownShortOption", {"a.po", "-x", "b.po"}, "unknown option -x"},
    {"InPlaceStandardInput", {"--in-place", "a.po", "-"}, "--in-place cannot convert standard input (-)"},
    {"CheckWithoutFiles", {"--check"}, "no file names given"},
    {"CheckInPlace", {"--check", "--in-place", "a.po"}, "--check and --in-place cannot be given together"},
    {"PositionalWithoutFiles", {"--positional"}, "no file names given"},
};

class CliUsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageError, PrintsTheUsageOnStderrAndExits2)
{
    const TProgramRun run = RunCommand(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "ordinex-convert: " + GetParam().problem + "\n" + RunCommand({"--help"}).out);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliUsageError, testing::ValuesIn(kUsageErrors),
                         [](const auto& info) { return info.param.name; });

TEST(CliUsage, HelpGoesToStdout)
{
    for (const auto& args : {std::vector<std::string>{"--help"}, {"--in-place", "--help"}, {"a", "--help"}}) {
        const TProgramRun run = RunCommand(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.starts_with(kUsageStart)) << run.out;
        EXPECT_NE(run.out.find("--in-place"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
}

// Output that cannot be written fails the command, whatever it was asked.
TEST(CliUsage, VersionIsTheProjectVersion)
{
    const TProgramRun run = RunCommand({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "ordinex-convert 1.0.0\n");
    EXPECT_EQ(run.err, "");
}

// ---- Converting ----

TEST(CliConvert, ConvertsSilently)
{
    TTempDir dir;
    WriteFile(dir / "in.po", Fixture("ja.po"));
    const TProgramRun run = RunCommand({dir / "in.po", dir / "out.po"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(ReadFile(dir / "out.po"), Fixture("expected/ja.po"));
}

TEST(CliConvert, DoubleDashEndsTheOptions)
{
    TTempDir dir;
    WriteFile(dir / "-in.po", kEntry);
    const TProgramRun run = RunCommand({"--", "-in.po", "--in-place"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "--in-place"), kEntryConverted);
}

// ---- Standard streams, pipes and FIFOs ----

TEST(CliStreams, DashIsStandardInputAndOutput)
{
    TTempDir dir;
    WriteFile(dir / "in.po", Fixture("he.po"));
    TProgramOptions fromFile = InFolder(dir.Path());
    fromFile.input = dir / "in.po";
    const struct {
        std::vector<std::string> args;
        bool fromStandardInput;
    } cases[] = {{{"-", "-"}, true}, {{"in.po", "-"}, false}, {{"--", "-", "-"}, true}};
    for (const auto& c : cases) {
        const TProgramRun run = RunCommand(c.args, c.fromStandardInput ? fromFile : InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.out == Fixture("expected/he.po")) << run.out.size() << " bytes written";
    }

    const TProgramRun toFile = RunCommand({"-", "out.po"}, fromFile);
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_TRUE(ReadFile(dir / "out.po") == Fixture("expected/he.po"));
    EXPECT_EQ(Snapshot(dir.Path()).size(), 2u);
}

TEST(CliStreams, DotSlashDashNamesAFile)
{
    TTempDir dir;
    WriteFile(dir / "-", kEntry);
    const TProgramRun run = RunCommand({"--in-place", "./-"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "-"), kEntryConverted);
}

// A file too large to be held in memory: one line naming it, alone or in a
// batch, which goes on with the other files.
TEST(CliConvert, OutOfMemoryNamesTheFile)
{
    const THugeFile huge;
    if (huge.Path().empty())
        GTEST_SKIP() << "no file system at hand holds a file larger than memory";
    TTempDir dir;
    const std::string line = "ordinex-convert: " + huge.Path() + ": Out of memory.\n";
    ExpectFailures(dir.Path(), {{{huge.Path(), "out.po"}, line}});
    EXPECT_FALSE(Exists(dir / "out.po"));

    WriteFile(dir / "a.po", Fixture("sq.po"));
    WriteFile(dir / "b.po", Fixture("he.po"));
    ExpectFailures(dir.Path(), {{{"--in-place", "a.po", huge.Path(), "b.po"}, line}});
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"a.po", Fixture("expected/sq.po")},
                                                                        {"b.po", Fixture("expected/he.po")}}));
}

TEST(CliInPlace, GoesOnPastAFailingFileAndExits1)
{
    TTempDir dir;
    WriteFile(dir / "a.po", kEntry);
    WriteFile(dir / "b.po", "msgstr \"%d %s\"\n");
    const TProgramRun run = RunCommand({"--in-place", "a.po", "missing.po", "b.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "ordinex-convert: Cannot open file \"" + (dir / "missing.po") + "\". " + kFileNotFoundText + ".\n");
    EXPECT_EQ(ReadFile(dir / "a.po"), kEntryConverted);
    EXPECT_EQ(ReadFile(dir / "b.po"), "msgstr \"%1 %2\"\r\n");
    EXPECT_FALSE(Exists(dir / "missing.po"));
}

TEST(CliInPlace, ConvertsEveryFileSilently)
{
    TTempDir dir;
    WriteFile(dir / "sq.po", Fixture("sq.po"));
    WriteFile(dir / "he.po", Fixture("he.po"));
    const TProgramRun run = RunCommand({"--in-place", dir / "sq.po", dir / "he.po"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(ReadFile(dir / "sq.po"), Fixture("expected/sq.po"));
    EXPECT_EQ(ReadFile(dir / "he.po"), Fixture("expected/he.po"));
}

// A file named twice is converted twice, as two runs would: the second time
// it holds its new text, which stays as it is.
TEST(CliInPlace, ConvertsAFileNamedTwice)
{
    TTempDir dir;
    WriteFile(dir / "a.po", kEntry);
    WriteFile(dir / "b.po", Fixture("sq.po"));
    const TProgramRun run = RunCommand({"--in-place", "a.po", "b.po", "a.po", "b.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "a.po"), kEntryConverted);
    EXPECT_TRUE(ReadFile(dir / "b.po") == Fixture("expected/sq.po"));
}

} // namespace
