// ordinex-convert --check as a CI job runs it, and --positional in both forms
// of the conversion: what is printed, the exit status, and that a check
// changes nothing.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/failure_cases.h"
#include "tests/support/run_command.h"
#include "tests/support/test_files.h"

namespace {

// Runs the converter as a child process in a temporary folder and compares exit status, output and
// files with exact expectations. The three catalogues here feed the tests: one whose msgstr takes
// its arguments in another order than its msgid, one with numbered printf forms, and one already
// converted. Check runs must leave the folder unchanged, while the conversion runs show which
// forms the option rewrites.
const std::string kSwapped = "msgid \"%s has %d files\"\nmsgstr \"%d Dateien in %s\"\n";
const std::string kPositional = "msgid \"%s on %s\"\r\nmsgstr \"%2$s op %1$s\"\r\n";
const std::string kConverted = "msgid \"%1 has %2 files\"\r\nmsgstr \"%1 hat %2 Dateien\"\r\n";

TEST(CliCheck, ReportsEachFileByTheNameGivenAndExits1IfAnyHasAFinding)
{
    TTempDir dir;
    WriteFile(dir / "de.po", kSwapped);
    WriteFile(dir / "ok.po", kConverted);
    WriteFile(dir / "nl.po", kPositional);
    // Names and contents are captured before the run, so a rewritten, added or removed file makes
    // the comparison at the end fail.
    const auto before = Snapshot(dir.Path());
    const TProgramRun run = RunCommand({"--check", "de.po", "ok.po", "nl.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "");
    // ok.po has no line here, because a file without findings is passed over silently. In nl.po
    // only the msgid would change, to %1 on %2; its msgstr keeps %2$s and %1$s, hence 1 line and
    // the singular wording.
    EXPECT_EQ(run.out,
              "de.po:2: warning: msgstr has %d, %s; msgid has %s, %d: after renumbering %1 and %2 would name each "
              "other's arguments\n"
              "de.po: not converted (2 lines would change; the first is line 1)\n"
              "nl.po:2: warning: %2$s, %1$s are left as they are by the conversion (--positional turns %N$s, %N$d "
              "and %N$c into %N)\n"
              "nl.po: not converted (1 line would change: line 1)\n");
    EXPECT_EQ(Snapshot(dir.Path()), before) << Listing(Snapshot(dir.Path()));
}

TEST(CliCheck, ConvertedCataloguesPassSilently)
{
    TTempDir dir;
    for (const std::string name : {"sq.po", "he.po", "ja.po"})
        WriteFile(dir / name, Fixture("expected/" + name));
    // An empty file has nothing to convert, so it must pass like a converted one.
    WriteFile(dir / "empty.po", "");
    const TProgramRun run = RunCommand({"--check", "sq.po", "he.po", "ja.po", "empty.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out + run.err, "");
}

// A file that cannot be read is reported as the conversion reports it; the
// others are still checked, and the status is 2.
TEST(CliCheck, UnreadableFileExits2AfterCheckingTheOthers)
{
    TTempDir dir;
    WriteFile(dir / "de.po", kSwapped);
    // The missing file comes first, so output about de.po proves that the run went on. Status 2
    // also outranks the 1 that de.po's finding gives by itself.
    const TProgramRun run = RunCommand({"--check", "missing.po", "de.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              "ordinex-convert: Cannot open file \"" + (dir / "missing.po") + "\". " + kFileNotFoundText + ".\n");
    EXPECT_TRUE(run.out.starts_with("de.po:2: warning: ")) << run.out;
    EXPECT_TRUE(run.out.ends_with("de.po: not converted (2 lines would change; the first is line 1)\n")) << run.out;
    EXPECT_FALSE(Exists(dir / "missing.po"));

    // With no other file to check, the status is still 2 and standard output stays empty: the
    // failure does not count as a finding.
    const TProgramRun converted = RunCommand({"--check", "missing.po"}, InFolder(dir.Path()));
    EXPECT_EQ(converted.exitCode, 2);
    EXPECT_EQ(converted.out, "");
}

TEST(CliCheck, DashIsStandardInput)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kSwapped);
    TProgramOptions options = InFolder(dir.Path());
    options.input = dir / "in.po";
    const TProgramRun run = RunCommand({"--check", "-"}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.starts_with("-:2: warning: ")) << run.out;
    EXPECT_TRUE(run.out.ends_with("\n-: not converted (2 lines would change; the first is line 1)\n")) << run.out;
    // Only in.po may remain; a file named "-" would make this 2.
    EXPECT_EQ(Snapshot(dir.Path()).size(), 1u);
}

TEST(CliCheck, PositionalComparesByArgumentNumber)
{
    TTempDir dir;
    WriteFile(dir / "nl.po", kPositional);
    // Here %1$d names argument 1, which the msgid has as %s, and %2$s names argument 2, which it
    // has as %d. The numbers do not excuse the mismatch, so a warning is due.
    WriteFile(dir / "de.po", "msgid \"%s von %d\"\nmsgstr \"%1$d von %2$s\"\n");
    const TProgramRun run = RunCommand({"--check", "--positional", "nl.po", "de.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 1);
    // nl.po gets no warning: %2$s and %1$s both meet a %s in the msgid. With the option its msgstr
    // changes too, so the count is 2 instead of 1.
    EXPECT_EQ(run.out,
              "nl.po: not converted (2 lines would change; the first is line 1)\n"
              "de.po:2: warning: msgstr has %1$d, %2$s; msgid has %s, %d: after renumbering %1 and %2 would name "
              "each other's arguments\n"
              "de.po: not converted (2 lines would change; the first is line 1)\n");

    // Converted with the option, a catalogue passes the check with it.
    ASSERT_EQ(RunCommand({"--in-place", "--positional", "nl.po"}, InFolder(dir.Path())).exitCode, 0);
    // The options are given in the opposite order to the first run, which must make no difference.
    const TProgramRun converted = RunCommand({"--positional", "--check", "nl.po"}, InFolder(dir.Path()));
    EXPECT_EQ(converted.exitCode, 0);
    EXPECT_EQ(converted.out + converted.err, "");
}

TEST(CliPositional, BothFormsTurnPositionalFormsIntoNumbers)
{
    TTempDir dir;
    // Unnumbered forms are numbered by position, but %2$s keeps its own number, so the msgstr
    // still names the second argument first.
    const std::string expected = "msgid \"%1 on %2\"\r\nmsgstr \"%2 op %1\"\r\n";
    WriteFile(dir / "a.po", kPositional);
    WriteFile(dir / "b.po", kPositional);
    ASSERT_EQ(RunCommand({"--positional", "a.po", "out.po"}, InFolder(dir.Path())).exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "out.po"), expected);
    EXPECT_EQ(ReadFile(dir / "a.po"), kPositional);
    // The option follows the file name here, and must still be taken as an option.
    const TProgramRun run = RunCommand({"--in-place", "b.po", "--positional"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(ReadFile(dir / "b.po"), expected);
    // Without it the positional forms stay.
    ASSERT_EQ(RunCommand({"a.po", "plain.po"}, InFolder(dir.Path())).exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "plain.po"), "msgid \"%1 on %2\"\r\nmsgstr \"%2$s op %1$s\"\r\n");
}

} // namespace
