// ordinex-convert as scripts run it: arguments, exit codes, what it prints.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/failure_cases.h"
#include "tests/support/huge_file.h"
#include "tests/support/run_command.h"
#include "tests/support/test_files.h"

namespace {

// Runs ordinex-convert with a list of arguments and compares its exit code, its output and the
// files it leaves with what is expected. RunCommand returns code, standard output and standard
// error in a TProgramRun; ReadFile and Snapshot then show the files, Snapshot also those that
// should not be there. Tests that write files use a TTempDir of their own and mostly run in it
// through InFolder, so bare names are found there. Exit code 0 is success, 1 a file that failed or
// did not pass --check, 2 wrong arguments. Expected texts are literals, fixtures or the result of
// an earlier run.
const std::string kUsageStart = "Usage: ordinex-convert [OPTION]... INPUT OUTPUT\n";

// ---- Usage ----

struct UsageCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters and digits, or GoogleTest rejects it.
    const char* name;
    std::vector<std::string> args;
    // The message without the "ordinex-convert: " before it and the line break and help pointer
    // after it, which the test adds.
    std::string problem;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UsageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

// Some rows pin down how arguments are read. "-b.bak" is a bundle of single letters: b is known,
// the next character is not, hence "unknown option -.". "--checks" fails because a prefix may be
// shorter than the option but not longer. After "--", "-x" counts as a file name, so the complaint
// is that there is one name instead of two.
const UsageCase kUsageErrors[] = {
    {"NoArguments", {}, "no file names given"},
    {"OneName", {"a.po"}, "expected two file names, INPUT and OUTPUT"},
    {"ThreeNames", {"a.po", "b.po", "c.po"}, "expected two file names, INPUT and OUTPUT"},
    {"InPlaceWithoutFiles", {"--in-place"}, "no file names given"},
    {"UnknownOption", {"--bogus", "a.po", "b.po"}, "unknown option --bogus"},
    {"UnknownOptionWithAValue", {"--bogus=1", "a.po", "b.po"}, "unknown option --bogus"},
    {"UnknownShortOption", {"a.po", "-x", "b.po"}, "unknown option -x"},
    {"UnknownShortOptionAfterAKnownOne", {"-bx", "a.po", "b.po"}, "unknown option -x"},
    {"LongerThanTheOption", {"--checks", "a.po"}, "unknown option --checks"},
    {"InPlaceStandardInput", {"--in-place", "a.po", "-"}, "--in-place cannot convert standard input (-)"},
    {"CheckWithoutFiles", {"--check"}, "no file names given"},
    {"CheckInPlace", {"--check", "--in-place", "a.po"}, "--check and --in-place cannot be given together"},
    {"CheckWithBackup", {"--check", "-b", "a.po"}, "--check changes nothing, and --backup has nothing to keep"},
    {"PositionalWithoutFiles", {"--positional"}, "no file names given"},
    {"FlagWithAValue", {"--check=yes", "a.po"}, "--check takes no argument"},
    {"MissingArgument", {"a.po", "b.po", "--line-breaks"}, "--line-breaks needs an argument"},
    {"LineBreaksUnknown", {"--line-breaks=cr", "a.po", "b.po"}, "--line-breaks takes crlf or lf, not 'cr'"},
    {"LineBreaksUpperCase", {"--line-breaks", "LF", "a.po", "b.po"}, "--line-breaks takes crlf or lf, not 'LF'"},
    {"LineBreaksEmpty", {"--line-breaks=", "a.po", "b.po"}, "--line-breaks takes crlf or lf, not ''"},
    {"EmptyBackupSuffix",
     {"--backup=", "a.po", "b.po"},
     "--backup=SUFFIX needs a SUFFIX, or the backup would be the file itself"},
    {"ShortBackupTakesNoSuffix", {"-b.bak", "a.po", "b.po"}, "unknown option -."},
    {"DoubleDashThenADashName", {"--", "-x"}, "expected two file names, INPUT and OUTPUT"},
    {"FirstProblemWins", {"--bogus", "--line-breaks=x"}, "unknown option --bogus"},
    {"ControlCharactersEscaped", {"--a\x1b[2Jb"}, "unknown option --a\\x1b[2Jb"},
};

// Hands each row of kUsageErrors to the test body through GetParam(), so a new row is a new test
// without further code.
class CliUsageError : public testing::TestWithParam<UsageCase> {};

// One line and a pointer to the help, which would scroll the line away.
TEST_P(CliUsageError, SaysWhatIsWrongInOneLineAndExits2)
{
    const TProgramRun run = RunCommand(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    // Nothing may reach standard output, where a script would take it for converted text.
    EXPECT_EQ(run.out, "");
    // Compared whole, so a second message or a full help text after the first line would fail too.
    EXPECT_EQ(run.err, "ordinex-convert: " + GetParam().problem + "\n" + kTryHelp);
}

// The lambda names each test after its row instead of its index, so a filter or a failure report
// says NoArguments rather than 0.
INSTANTIATE_TEST_SUITE_P(Cases, CliUsageError, testing::ValuesIn(kUsageErrors),
                         [](const auto& info) { return info.param.name; });

// Every option is on a line of its own in --help, and any start of a long
// option that only it has stands for it, with its value.
TEST(CliUsage, HelpListsEveryOptionAndPrefixesNameThem)
{
    const std::string help = RunCommand({"--help"}).out;
    // As the help's lines start.
    const char* const options[] = {
        "      --in-place ",        "      --check ",
        "      --positional ",      "  -b, --backup[=SUFFIX] ",
        "      --line-breaks=EOL ", "      --keep-no-c-format ",
        "      --format-flags ",    "  -h, --help ",
        "  -V, --version ",         "      -- ",
    };
    // The line break put before each option makes it match at the start of a line, so a mention
    // inside another option's description does not count.
    for (const char* option : options)
        EXPECT_NE(help.find(std::string("\n") + option), std::string::npos) << option;

    TTempDir dir;
    WriteFile(dir / "a.po", "#, c-format\nmsgid \"%d\"\n");
    // This is where --backup without a suffix would write. That it survives shows that the
    // shortened --back=.orig kept its value.
    WriteFile(dir / "a.po~", "earlier backup\n");
    // The prefixes stand for --in-place, --positional, --line-breaks, --format-flags and --backup.
    // Both ways to give a value are covered: "lf" as the next argument and ".orig" after an equals
    // sign.
    const TProgramRun run = RunCommand({"--in-p", "--pos", "--line", "lf", "--form", "--back=.orig", "a.po"},
                                       InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Each part shows one option at work: qt-format comes from --format-flags, and the bare \n
    // from --line-breaks, as the default is \r\n.
    EXPECT_EQ(ReadFile(dir / "a.po"), "#, qt-format\nmsgid \"%1\"\n");
    EXPECT_EQ(ReadFile(dir / "a.po.orig"), "#, c-format\nmsgid \"%d\"\n");
    EXPECT_EQ(ReadFile(dir / "a.po~"), "earlier backup\n");
    EXPECT_EQ(RunCommand({"--vers"}).out, RunCommand({"--version"}).out);
    EXPECT_EQ(RunCommand({"--he"}).out, help);
}

TEST(CliUsage, ShortOptionsAndTheirBundles)
{
    const std::string help = RunCommand({"--help"}).out, version = RunCommand({"--version"}).out;
    EXPECT_EQ(RunCommand({"-h"}).out, help);
    EXPECT_EQ(RunCommand({"-V"}).out, version);
    // The letters of a bundle are taken one by one: b alone would ask for file names, but V
    // answers before they are missed.
    EXPECT_EQ(RunCommand({"-bV"}).out, version);
    EXPECT_EQ(RunCommand({"-Vh"}).out, help); // help wins, as --version --help
    TTempDir dir;
    WriteFile(dir / "a.po", kEntry);
    EXPECT_EQ(RunCommand({"-b", "--in-place", "a.po"}, InFolder(dir.Path())).exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "a.po"), kEntryConverted);
    // With no suffix given, the backup is the file's name with "~" added.
    EXPECT_EQ(ReadFile(dir / "a.po~"), kEntry);
}

TEST(CliUsage, HelpGoesToStdout)
{
    // The first list spells out its type because the loop cannot deduce one from bare braces.
    // Without --help the second and third would be usage errors, for no file names and for a
    // single one, so help is answered before the names are counted.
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
    // ORDINEX_VERSION is joined to its neighbours as adjacent string literals, so it must be
    // defined as a quoted string; anything else does not compile.
    EXPECT_EQ(run.out, "ordinex-convert " ORDINEX_VERSION "\n");
    EXPECT_EQ(run.err, "");
}

// ---- Converting ----

TEST(CliConvert, ConvertsSilently)
{
    TTempDir dir;
    WriteFile(dir / "in.po", Fixture("ja.po"));
    // The names carry their folder because this run is not started in it.
    const TProgramRun run = RunCommand({dir / "in.po", dir / "out.po"});
    EXPECT_EQ(run.exitCode, 0);
    // The sum is empty just when both streams are, so one comparison covers the two.
    EXPECT_EQ(run.out + run.err, "");
    EXPECT_EQ(ReadFile(dir / "out.po"), Fixture("expected/ja.po"));
}

TEST(CliConvert, DoubleDashEndsTheOptions)
{
    TTempDir dir;
    WriteFile(dir / "-in.po", kEntry);
    // Were --in-place still read as an option here, -in.po would be converted onto itself and no
    // file called "--in-place" would appear.
    const TProgramRun run = RunCommand({"--", "-in.po", "--in-place"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "--in-place"), kEntryConverted);
}

// ---- Standard streams, pipes and FIFOs ----

TEST(CliStreams, DashIsStandardInputAndOutput)
{
    TTempDir dir;
    WriteFile(dir / "in.po", Fixture("he.po"));
    // For the runs that read standard input: in.po is connected to it. The case that names in.po
    // gets plain InFolder instead, so its text can come from nowhere but the named file.
    TProgramOptions fromFile = InFolder(dir.Path());
    fromFile.input = dir / "in.po";
    const struct {
        std::vector<std::string> args;
        bool fromStandardInput;
    } cases[] = {{{"-", "-"}, true}, {{"in.po", "-"}, false}, {{"--", "-", "-"}, true}};
    for (const auto& c : cases) {
        const TProgramRun run = RunCommand(c.args, c.fromStandardInput ? fromFile : InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps whole catalogues out of a failure
        // report; the size is printed instead.
        EXPECT_TRUE(run.out == Fixture("expected/he.po")) << run.out.size() << " bytes written";
    }

    const TProgramRun toFile = RunCommand({"-", "out.po"}, fromFile);
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_TRUE(ReadFile(dir / "out.po") == Fixture("expected/he.po"));
    // in.po and out.po: no temporary file is left, and no file named "-" was made.
    EXPECT_EQ(Snapshot(dir.Path()).size(), 2u);
}

// Standard input, read once, into a file with a second name, which is
// overwritten in place: with each kind of option, small and in several
// parts, the file under both names is what a new file gets, a backup holds
// its old text, and nothing else is left.
TEST(CliStreams, StandardInputIntoAFileWithTwoNames)
{
    const std::vector<std::vector<std::string>> optionSets = {
        {}, {"-b"}, {"--keep-no-c-format", "--format-flags"}, {"--line-breaks=lf"}};
    // The second text is asked for with 3 << 20, that is 3145728, to be large enough to arrive in
    // several parts.
    for (const std::string& text : {Fixture("he.po"), LargeCatalogue(std::size_t{3} << 20)}) {
        for (const auto& options : optionSets) {
            const std::string what = std::to_string(text.size()) + " bytes" +
                                     (options.empty() ? "" : ", " + options[0]);
            TTempDir dir;
            WriteFile(dir / "in.po", text);
            WriteFile(dir / "out.po", Fixture("sq.po"));
            // A hard link: both names lead to the same data. If the command put a new file in the
            // place of out.po, second.po would keep the old text and the comparison of the folder
            // below would fail.
            std::filesystem::create_hard_link(PathOf(dir / "out.po"), PathOf(dir / "second.po"));
            std::vector<std::string> args = options;
            args.insert(args.end(), {"in.po", "expected.po"});
            // The plain way, from a named file to a new one with the same options, gives the
            // expected text. The test therefore compares two ways through the command, not the
            // conversion with a fixture, and has to stop if this run fails.
            ASSERT_EQ(RunCommand(args, InFolder(dir.Path())).exitCode, 0) << what;
            const std::string expected = ReadFile(dir / "expected.po");

            TProgramOptions fromInput = InFolder(dir.Path());
            fromInput.input = dir / "in.po";
            args = options;
            args.insert(args.end(), {"-", "out.po"});
            const TProgramRun run = RunCommand(args, fromInput);
            EXPECT_EQ(run.exitCode, 0) << what << ": " << run.err;
            EXPECT_EQ(run.out + run.err, "") << what;
            // The whole folder by name and content: a leftover file, a missing one or a changed
            // in.po all make the maps differ.
            std::map<std::string, std::string> want = {
                {"in.po", text}, {"expected.po", expected}, {"out.po", expected}, {"second.po", expected}};
            // The test for empty comes first because the first option set has no element 0 to look
            // at.
            if (!options.empty() && options[0] == "-b")
                want["out.po~"] = Fixture("sq.po");
            const auto after = Snapshot(dir.Path());
            EXPECT_TRUE(after == want) << what << ":\n" << Listing(after).substr(0, 2000);
        }
    }
}

TEST(CliStreams, DotSlashDashNamesAFile)
{
    TTempDir dir;
    WriteFile(dir / "-", kEntry);
    // A bare "-" would mean standard input, which --in-place refuses; the "./" in front makes it a
    // path.
    const TProgramRun run = RunCommand({"--in-place", "./-"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "-"), kEntryConverted);
}

// A file too large to be held in memory: one line naming it, alone or in a
// batch, which goes on with the other files. With entries judged whole, the
// huge file's one entry (it has no line break) is held until memory runs out:
// bounded, so that it runs out early, and no output is written meanwhile.
TEST(CliConvert, OutOfMemoryNamesTheFile)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit, and without it the entry fills memory";
#endif
    const THugeFile huge;
    // The path is empty when no huge file could be made, and then there is nothing to test.
    if (huge.Path().empty())
        GTEST_SKIP() << "no file system at hand holds a file larger than memory";
    TTempDir dir;
    TProgramOptions bounded = InFolder(dir.Path());
    // 1 << 30 is 1073741824 and 64 << 20 is 67108864. Both limits apply to the command that is
    // run, not to the test.
    bounded.memoryLimit = std::uint64_t{1} << 30; // a 32-bit program has no more anyway
    bounded.fileSizeLimit = std::uint64_t{64} << 20;
    const std::string line = "ordinex-convert: " + huge.Path() + ": Out of memory.\n";
    const auto expectFailure = [&](const std::vector<std::string>& args) {
        const TProgramRun run = RunCommand(args, bounded);
        // The number of arguments tells the two calls apart in a failure report: 3 for the single
        // file, 5 for the batch.
        EXPECT_EQ(run.exitCode, 1) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, line);
    };
    // The same path as INPUT and OUTPUT, so the huge file is converted onto itself.
    expectFailure({"--keep-no-c-format", huge.Path(), huge.Path()});
    EXPECT_TRUE(Snapshot(dir.Path()).empty());

    WriteFile(dir / "a.po", Fixture("sq.po"));
    WriteFile(dir / "b.po", Fixture("he.po"));
    // The huge file stands between the two others: b.po can be converted only if the command goes
    // on after the failure and has given back the memory it filled.
    expectFailure({"--in-place", "--keep-no-c-format", "a.po", huge.Path(), "b.po"});
    EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"a.po", Fixture("expected/sq.po")},
                                                                        {"b.po", Fixture("expected/he.po")}}));
    // Temporary files may be made next to the file being replaced, so the huge file's own folder
    // is looked at as well: it must hold that file and nothing else.
    std::vector<std::string> beside;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(PathOf(huge.Path())).parent_path()))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"huge.po"});
}

TEST(CliInPlace, GoesOnPastAFailingFileAndExits1)
{
    TTempDir dir;
    WriteFile(dir / "a.po", kEntry);
    WriteFile(dir / "b.po", "msgstr \"%d %s\"\n");
    const TProgramRun run = RunCommand({"--in-place", "a.po", "missing.po", "b.po"}, InFolder(dir.Path()));
    // 1, not 2: the arguments were right and a file failed.
    EXPECT_EQ(run.exitCode, 1);
    // The message gives the path with its folder although the argument was the bare name. As all
    // of standard error is compared, the two good files must add nothing to it.
    EXPECT_EQ(run.err,
              "ordinex-convert: Cannot open file \"" + (dir / "missing.po") + "\". " + kFileNotFoundText + ".\n");
    EXPECT_EQ(ReadFile(dir / "a.po"), kEntryConverted);
    // Placeholders are numbered in order, %d as %1 and %s as %2, and the \n becomes \r\n, the
    // default line break.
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
    // The repeats are not neighbours: each file comes up again after the other one has been
    // converted.
    const TProgramRun run = RunCommand({"--in-place", "a.po", "b.po", "a.po", "b.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "a.po"), kEntryConverted);
    EXPECT_TRUE(ReadFile(dir / "b.po") == Fixture("expected/sq.po"));
}

// ---- Line breaks ----

// The oracle's lines with LF alone.
std::string WithLf(std::string text)
{
    // Each \r is dropped, not turned into \n, so this suits text whose breaks are \r\n: "a\r\nb"
    // gives "a\nb", while a lone \r would join two lines.
    std::string result;
    for (char c : text)
        if (c != '\r')
            result += c;
    return result;
}

TEST(CliLineBreaks, LfIsTheOracleWithLfAndPassesItsCheck)
{
    TTempDir dir;
    for (const std::string name : {"sq.po", "he.po", "ja.po"}) {
        WriteFile(dir / name, Fixture(name));
        const TProgramRun run = RunCommand({"--line-breaks=lf", name, "lf-" + name}, InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(ReadFile(dir / ("lf-" + name)) == WithLf(Fixture("expected/" + name))) << name;
        // crlf is the default; each check judges by the breaks it is given.
        EXPECT_EQ(RunCommand({"--line-breaks", "crlf", name, "crlf-" + name}, InFolder(dir.Path())).exitCode, 0);
        EXPECT_TRUE(ReadFile(dir / ("crlf-" + name)) == Fixture("expected/" + name)) << name;
        const TProgramRun lfCheck = RunCommand({"--check", "--line-breaks=lf", "lf-" + name}, InFolder(dir.Path()));
        EXPECT_EQ(lfCheck.exitCode, 0) << lfCheck.out;
        EXPECT_EQ(lfCheck.out + lfCheck.err, "");
        // The same file that has just passed, now without --line-breaks: it is judged by the
        // default \r\n, so its \n breaks alone make it fail.
        const TProgramRun crlfCheck = RunCommand({"--check", "lf-" + name}, InFolder(dir.Path()));
        EXPECT_EQ(crlfCheck.exitCode, 1);
        // After the warnings, which come as they are found.
        EXPECT_NE(("\n" + crlfCheck.out).find("\nlf-" + name + ": not converted ("), std::string::npos)
            << crlfCheck.out;
        const TProgramRun crlfAsLf = RunCommand({"--check", "--line-breaks=lf", "crlf-" + name}, InFolder(dir.Path()));
        EXPECT_EQ(crlfAsLf.exitCode, 1);
        // A line break is put in front of the output so that the search, which wants a line start,
        // also finds the verdict when it is the very first line.
        EXPECT_NE(("\n" + crlfAsLf.out).find("\ncrlf-" + name + ": not converted ("), std::string::npos)
            << crlfAsLf.out;
    }
    // Every break the string list knows becomes LF, a last line's missing one too.
    WriteFile(dir / "mixed.po", "msgid \"%s\"\r\nmsgstr \"%d\"\r\r\n\"%c\"\n\nmsgid \"x\"");
    EXPECT_EQ(RunCommand({"--in-place", "--line-breaks=lf", "mixed.po"}, InFolder(dir.Path())).exitCode, 0);
    // "\r\r\n" is two breaks, a lone \r and then \r\n, hence the empty line after msgstr.
    // Numbering starts again with msgstr, so %d is %1, and runs on through its continuation line,
    // so %c is %2.
    EXPECT_EQ(ReadFile(dir / "mixed.po"), "msgid \"%1\"\nmsgstr \"%1\"\n\n\"%2\"\n\nmsgid \"x\"\n");
    const TProgramRun check = RunCommand({"--check", "--line-breaks=lf", "mixed.po"}, InFolder(dir.Path()));
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

// ---- Format flags ----

const std::string kFlagged =
    "#, c-format\n"
    "msgid \"%d%% done\"\n"
    "msgstr \"%d%% fertig\"\n"
    "\n"
    "#, no-c-format\n"
    "msgid \"100% of %s\"\n"
    "msgstr \"100% von %s\"\n";

TEST(CliFormatFlags, ConvertedEntriesAreMarkedForTheirNewFormAndTheCheckExpectsIt)
{
    // --format-flags rewrites the flags of converted entries, and --keep-no-c-format leaves
    // no-c-format entries alone. With both, a kept entry keeps its flag too, as it still has its
    // old form. In each case "%%" stays, and so does the single percent sign of "100% of", so the
    // %s after it is %1.
    const struct {
        std::vector<std::string> options;
        std::string converted;
    } cases[] = {
        {{"--format-flags"},
         "#, qt-format\nmsgid \"%1%% done\"\nmsgstr \"%1%% fertig\"\n\n"
         "#, no-qt-format\nmsgid \"100% of %1\"\nmsgstr \"100% von %1\"\n"},
        {{"--keep-no-c-format"},
         "#, c-format\nmsgid \"%1%% done\"\nmsgstr \"%1%% fertig\"\n\n"
         "#, no-c-format\nmsgid \"100% of %s\"\nmsgstr \"100% von %s\"\n"},
        {{"--keep-no-c-format", "--format-flags"},
         "#, qt-format\nmsgid \"%1%% done\"\nmsgstr \"%1%% fertig\"\n\n"
         "#, no-c-format\nmsgid \"100% of %s\"\nmsgstr \"100% von %s\"\n"},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        WriteFile(dir / "de.po", kFlagged);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--line-breaks=lf", "de.po", "out.po"});
        const TProgramRun run = RunCommand(args, InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFile(dir / "out.po"), c.converted) << args[0];

        // Converted with the options, the catalogue passes the check that has
        // them; the source itself does not.
        const auto check = [&](const std::string& name) {
            // The options under test are repeated for the check because it judges by the result
            // they would give.
            std::vector<std::string> checkArgs = {"--check", "--line-breaks=lf"};
            checkArgs.insert(checkArgs.end(), c.options.begin(), c.options.end());
            checkArgs.push_back(name);
            return RunCommand(checkArgs, InFolder(dir.Path()));
        };
        // The second call of check runs only on failure, when GoogleTest evaluates the streamed
        // message.
        EXPECT_EQ(check("out.po").exitCode, 0) << args[0] << ": " << check("out.po").out;
        EXPECT_EQ(check("de.po").exitCode, 1) << args[0];
    }

    // The flags count among the lines that would change.
    TTempDir dir;
    WriteFile(dir / "de.po", kFlagged);
    const TProgramRun check = RunCommand({"--check", "--format-flags", "--line-breaks=lf", "de.po"},
                                         InFolder(dir.Path()));
    EXPECT_EQ(check.out, "de.po: not converted (6 lines would change; the first is line 1)\n");
}

// ---- Backups ----

TEST(CliBackup, KeepsTheOldTextOfEachFileReplaced)
{
    // In the first two rows a.po is merely read, so it gets no backup; just the file that is
    // replaced does.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> backups; // of a.po, b.po, out.po, in that order
    } cases[] = {
        {"ReplacingAnOutput", {"-b", "a.po", "out.po"}, {"out.po~"}},
        {"ReplacingAnOutputWithASuffix", {"--backup=.bak", "a.po", "out.po"}, {"out.po.bak"}},
        {"InPlace", {"--in-place", "--backup", "a.po"}, {"a.po~"}},
        {"InABatch", {"--in-place", "-b", "a.po", "b.po", "out.po"}, {"a.po~", "b.po~", "out.po~"}},
        {"InABatchWithASuffix", {"--in-place", "--backup=.orig", "a.po", "b.po"}, {"a.po.orig", "b.po.orig"}},
    };
    for (const auto& c : cases) {
        TTempDir dir;
        // All three files exist in every row, also those the row does not name, so the count at
        // the end has a fixed start.
        const std::map<std::string, std::string> old = {
            {"a.po", kEntry}, {"b.po", "msgstr \"%d\"\n"}, {"out.po", "old output\n"}};
        for (const auto& [name, text] : old)
            WriteFile(dir / name, text);
        // An earlier backup is replaced.
        for (const std::string& backup : c.backups)
            WriteFile(dir / backup, "earlier backup\n");
        const TProgramRun run = RunCommand(c.args, InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(run.out + run.err, "") << c.name;
        // The original's name is cut out of the backup's: in "out.po.bak" the ".po" is found at 3,
        // and 3 + 3 = 6 characters give "out.po"; "a.po~" gives "a.po".
        for (const std::string& backup : c.backups)
            EXPECT_EQ(ReadFile(dir / backup), old.at(backup.substr(0, backup.find(".po") + 3))) << c.name;
        // For InABatch this is 3 + 3 = 6. One file more would be a leftover or a backup nobody
        // asked for.
        EXPECT_EQ(Snapshot(dir.Path()).size(), old.size() + c.backups.size()) << c.name;
    }
}

// A catalogue large enough to be read a part at a time, converted onto
// itself with a backup or with options that judge entries whole, beside it
// or in place (it has a second name): it gets what another file gets, the
// backup the old text, and nothing else is left.
TEST(CliBackup, OntoItselfInPartsBesideOrInPlace)
{
    std::string old = LargeCatalogue(std::size_t{3} << 20);
    bool mark = false; // every other c-format entry kept as it is by --keep-no-c-format
    // The flag flips at each match, so the first, third, fifth and so on are changed. 10 is the
    // length of ", c-format". Going on from at + 3 moves past the match, and the new text holds no
    // further ", c-format" to be found again.
    for (std::size_t at = old.find(", c-format"); at != std::string::npos; at = old.find(", c-format", at + 3))
        if ((mark = !mark))
            old.replace(at, 10, ", no-c-format");
    const std::vector<std::vector<std::string>> optionSets = {
        {"-b"},
        {"--keep-no-c-format"},
        {"--format-flags", "--line-breaks=lf"},
        {"--backup=.orig", "--keep-no-c-format", "--format-flags"},
    };
    for (const auto& options : optionSets) {
        for (const bool linked : {false, true}) {
            const std::string what = options[0] + (linked ? ", in place" : ", beside");
            TTempDir dir;
            WriteFile(dir / "in.po", old);
            WriteFile(dir / "cat.po", old);
            // With a second name the file has to be overwritten in place for both names to show
            // the new text; without one a new file can take its place.
            if (linked)
                std::filesystem::create_hard_link(PathOf(dir / "cat.po"), PathOf(dir / "second.po"));
            std::vector<std::string> args = options;
            args.insert(args.end(), {"in.po", "other.po"});
            // The reference result, from an equal source to a name that does not exist yet. For
            // that reason the backup options leave no backup of other.po, and the expected map has
            // none.
            const TProgramRun other = RunCommand(args, InFolder(dir.Path()));
            ASSERT_EQ(other.exitCode, 0) << other.err;
            const std::string converted = ReadFile(dir / "other.po");
            // If the conversion changed nothing, the comparisons below would hold even for a
            // command that did nothing.
            ASSERT_NE(converted, old);
            args = options;
            args.insert(args.end(), {"--in-place", "cat.po"});
            const TProgramRun run = RunCommand(args, InFolder(dir.Path()));
            EXPECT_EQ(run.exitCode, 0) << what << ": " << run.err;
            std::map<std::string, std::string> expected = {
                {"in.po", old}, {"other.po", converted}, {"cat.po", converted}};
            if (linked)
                expected["second.po"] = converted;
            // "--backup=.orig" starts with two dashes, so it does not match "-b" here and is left
            // to the next condition, with its own suffix.
            if (options[0].starts_with("-b"))
                expected["cat.po~"] = old;
            if (options[0].starts_with("--backup="))
                expected["cat.po.orig"] = old;
            const auto after = Snapshot(dir.Path());
            EXPECT_TRUE(after == expected) << what << ":\n" << Listing(after);
        }
    }
}

TEST(CliBackup, NothingToKeepMakesNoBackup)
{
    TTempDir dir;
    WriteFile(dir / "a.po", kEntry);
    // A new output, and standard output.
    EXPECT_EQ(RunCommand({"-b", "a.po", "new.po"}, InFolder(dir.Path())).exitCode, 0);
    EXPECT_EQ(ReadFile(dir / "new.po"), kEntryConverted);
    const TProgramRun toStdout = RunCommand({"-b", "a.po", "-"}, InFolder(dir.Path()));
    EXPECT_EQ(toStdout.out, kEntryConverted);
    // a.po and new.po. A backup of either would be a third file.
    EXPECT_EQ(Snapshot(dir.Path()).size(), 2u);
}

// A backup that cannot be made leaves the file as it was.
TEST(CliBackup, ABackupThatCannotBeMadeStopsTheConversion)
{
    TTempDir dir;
    WriteFile(dir / "a.po", kEntry);
    WriteFile(dir / "b.po", kEntry);
    // A folder with the backup's name stands in the way, so the backup file cannot be created.
    std::filesystem::create_directory(PathOf(dir / "a.po~"));
    const TProgramRun run = RunCommand({"--in-place", "-b", "a.po", "b.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 1);
    // Just the start is compared, as the reason given after it is not part of what is tested here.
    EXPECT_TRUE(run.err.starts_with("ordinex-convert: Cannot create file \"" + (dir / "a.po~") + "\".")) << run.err;
    EXPECT_EQ(ReadFile(dir / "a.po"), kEntry);
    // The failure stops a.po alone: b.po is still converted and backed up, though the exit code is
    // 1.
    EXPECT_EQ(ReadFile(dir / "b.po"), kEntryConverted);
    EXPECT_EQ(ReadFile(dir / "b.po~"), kEntry);
}

} // namespace
