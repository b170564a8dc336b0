// ordinex-convert on Windows: its messages with Windows paths and the
// system's texts, arguments in any script through wmain, and a file held by
// another process.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/rtl/syserror.h"
#include "tests/convert/held_file_win32.h"
#include "tests/convert/run_command.h"
#include "tests/convert/test_files.h"

namespace {

TEST(CliConvert, EveryCatalogueGivesTheExpectedBytes)
{
    TTempDir dir;
    // The names are made strings here because they are joined to literals below. Each catalogue
    // gets its own output name, so a result left by the previous round cannot pass for this one.
    for (const std::string name : {"sq.po", "he.po", "ja.po"}) {
        WriteFile(dir / name, Fixture(name));
        const TProgramRun run = RunCommand({dir / name, dir / ("out-" + name)});
        EXPECT_EQ(run.exitCode, 0) << name;
        EXPECT_EQ(run.out + run.err, "") << name;
        EXPECT_EQ(ReadFile(dir / ("out-" + name)), Fixture("expected/" + name)) << name;
    }
}

TEST(CliConvert, FailurePrintsTheErrorBoxTextWithWindowsPathsAndExits1)
{
    TTempDir dir;
    // The reasons are fetched at run time because Windows words them in the language of the
    // system.
    const std::string notFound = SysErrorMessage(ERROR_FILE_NOT_FOUND);
    const std::string noPath = SysErrorMessage(ERROR_PATH_NOT_FOUND);
    // In the second case no folder sub exists, yet the message shows the path with "sub/.."
    // removed. In the third it is the folder that is missing, which Windows reports as a path not
    // found rather than a file not found.
    const std::vector<TFailingRun> cases = {
        {{"missing.po", "out.po"},
         "ordinex-convert: Cannot open file \"" + (dir / "missing.po") + "\". " + notFound + ".\n"},
        {{"sub/../missing.po", "out.po"},
         "ordinex-convert: Cannot open file \"" + (dir / "missing.po") + "\". " + notFound + ".\n"},
        {{"in.po", "none\\out.po"},
         "ordinex-convert: Cannot create file \"" + (dir / "none\\out.po") + "\". " + noPath + ".\n"},
    };
    // The third case needs this input, or it would fail before reaching its output.
    WriteFile(dir / "in.po", kEntry);
    ExpectFailures(dir.Path(), cases);
    EXPECT_FALSE(Exists(dir / "out.po"));
}

TEST(CliConvert, NamesInGreekAndJapaneseArriveWhole)
{
    TTempDir dir;
    // Both names are spelled as UTF-8 bytes, so they do not depend on the encoding the compiler
    // assumes for the source. A hex escape runs on while hex digits follow; the dot ends the last
    // one.
    const std::string greek = "\xCE\xBA\xCE\xB1\xCF\x84\xCE\xAC\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82.po";
    const std::string japanese = "\xE7\xBF\xBB\xE8\xA8\xB3\xE3\x82\xAB\xE3\x82\xBF\xE3\x83\xAD\xE3\x82\xB0.po";
    WriteFile(dir / greek, Fixture("he.po"));
    TProgramRun run = RunCommand({greek, japanese}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / japanese), Fixture("expected/he.po"));

    // A message names the file in UTF-8 where the output is no console.
    run = RunCommand({japanese + "x", greek}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 1);
    // The added x makes a name that does not exist, so the message has to carry the non-ASCII name
    // back out unharmed.
    EXPECT_EQ(run.err, "ordinex-convert: Cannot open file \"" + (dir / (japanese + "x")) + "\". " +
                           SysErrorMessage(ERROR_FILE_NOT_FOUND) + ".\n");
}

// A file that another process holds: the command fails at once and neither
// file changes.
TEST(CliConvert, FileHeldByAnotherProcessFailsAtOnce)
{
    const struct {
        const char* held;
        const char* access;
        const char* what;
    } cases[] = {
        {"in.po", "write", "Cannot open file"},  // input: nobody may write it meanwhile
        {"out.po", "read", "Cannot create file"}, // output: no sharing at all
    };
    for (const auto& c : cases) {
        TTempDir dir;
        WriteFile(dir / "in.po", kEntry);
        WriteFile(dir / "out.po", "old output\n");
        // The holder lives until the lambda returns, which is after the command has ended and
        // before the files are read for the checks.
        const TProgramRun run = [&] {
            // The holder itself shares everything, so the refusal comes from what the command asks
            // for. Its input open tolerates no writer, and the first holder writes; its output
            // open tolerates nobody, so a mere reader is enough.
            THeldFile holder(dir / c.held, c.access, "all");
            return RunCommand({dir / "in.po", dir / "out.po"});
        }();
        EXPECT_EQ(run.exitCode, 1) << c.held;
        EXPECT_EQ(run.err, "ordinex-convert: " + std::string(c.what) + " \"" + (dir / c.held) + "\". " +
                               SysErrorMessage(ERROR_SHARING_VIOLATION) + ".\n");
        EXPECT_EQ(Snapshot(dir.Path()),
                  (std::map<std::string, std::string>{{"in.po", kEntry}, {"out.po", "old output\n"}}));
    }
}

} // namespace
