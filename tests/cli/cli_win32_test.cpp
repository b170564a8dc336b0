// ordinex-convert on Windows: its messages with Windows paths and the
// system's texts, arguments in any script through wmain, long paths, its
// manifest, and a file held by another process.

#include <windows.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rtl/syserror.h"
#include "tests/support/held_file_win32.h"
#include "tests/support/run_command.h"
#include "tests/support/run_program_win32.h"
#include "tests/support/test_files.h"

namespace {

TEST(CliConvert, EveryCatalogueGivesTheExpectedBytes)
{
    TTempDir dir;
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
    const std::string notFound = SysErrorMessage(ERROR_FILE_NOT_FOUND);
    const std::string noPath = SysErrorMessage(ERROR_PATH_NOT_FOUND);
    const std::vector<TFailingRun> cases = {
        {{"missing.po", "out.po"},
         "ordinex-convert: Cannot open file \"" + (dir / "missing.po") + "\". " + notFound + ".\n"},
        {{"sub/../missing.po", "out.po"},
         "ordinex-convert: Cannot open file \"" + (dir / "missing.po") + "\". " + notFound + ".\n"},
        {{"in.po", "none\\out.po"},
         "ordinex-convert: Cannot create file \"" + (dir / "none\\out.po") + "\". " + noPath + ".\n"},
    };
    WriteFile(dir / "in.po", kEntry);
    ExpectFailures(dir.Path(), cases);
    EXPECT_FALSE(Exists(dir / "out.po"));
}

TEST(CliConvert, NamesInGreekAndJapaneseArriveWhole)
{
    TTempDir dir;
    const std::string greek = "\xCE\xBA\xCE\xB1\xCF\x84\xCE\xAC\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82.po";
    const std::string japanese = "\xE7\xBF\xBB\xE8\xA8\xB3\xE3\x82\xAB\xE3\x82\xBF\xE3\x83\xAD\xE3\x82\xB0.po";
    WriteFile(dir / greek, Fixture("he.po"));
    TProgramRun run = RunCommand({greek, japanese}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / japanese), Fixture("expected/he.po"));

    // A message names the file in UTF-8 where the output is no console.
    run = RunCommand({japanese + "x", greek}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "ordinex-convert: Cannot open file \"" + (dir / (japanese + "x")) + "\". " +
                           SysErrorMessage(ERROR_FILE_NOT_FOUND) + ".\n");
}

// A lone surrogate in a name: written as a valid name it would be another
// file, so it is wrong usage and nothing is made. --help still answers.
TEST(CliArguments, NameThatIsNotValidUtf16IsRefused)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    const std::string usage = RunCommand({"--help"}).out;
    const std::wstring lone = std::wstring(L"out") + wchar_t(0xD800) + L".po";
    const std::string shown = "out\xEF\xBF\xBD.po is not a valid file name\n"; // U+FFFD where it was
    const struct {
        std::vector<std::wstring> args;
        int exitCode;
        std::string printed;
    } cases[] = {
        {{L"in.po", lone}, 2, "ordinex-convert: " + shown + kTryHelp},
        {{L"--in-place", L"in.po", lone}, 2, "ordinex-convert: " + shown + kTryHelp},
        {{std::wstring(L"in") + wchar_t(0xDC00) + L".po", L"out.po"},
         2,
         "ordinex-convert: in\xEF\xBF\xBD.po is not a valid file name\n" + kTryHelp},
        {{L"--help", lone}, 0, usage},
    };
    for (const auto& c : cases) {
        const TProgramRun run = RunProgramWide(kConvertProgram, c.args, InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.out + run.err, c.printed);
        EXPECT_EQ(Snapshot(dir.Path()), (std::map<std::string, std::string>{{"in.po", kEntry}}));
    }
}

// Full names longer than MAX_PATH, to an existing output and in place.
TEST(CliConvert, LongPathsAreConverted)
{
    TTempDir dir;
    std::string folder = dir.Path();
    for (const char letter : {'f', 'g', 'h'})
        folder += kSeparator + std::string(100, letter);
    std::filesystem::create_directories(PathOf(folder));
    const std::string input = folder + kSeparator + "in.po", output = folder + kSeparator + "out.po";
    ASSERT_GT(output.size(), 300u);
    WriteFile(input, Fixture("sq.po"));
    WriteFile(output, "old output\n");
    TProgramRun run = RunCommand({input, output});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(output), Fixture("expected/sq.po"));
    run = RunCommand({"--in-place", input});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(input), Fixture("expected/sq.po"));
    const std::map<std::string, std::string> names = Snapshot(folder);
    EXPECT_EQ(names.size(), 2u) << Listing(names); // nothing beside them
}

// A file of 4 GiB and a byte, beyond what 32 bits count and what a 32-bit
// process can hold: read a part at a time, converted to its end and written
// to the NUL device. Sparse, where the file system leaves holes.
TEST(CliConvert, FileBeyondFourGibibytesIsConvertedInParts)
{
    TTempDir dir;
    const HANDLE file = CreateFileW(PathOf(dir / "huge.po").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD returned = 0;
    (void)DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    const auto writeAt = [file](LONGLONG offset, const std::string& bytes) {
        LARGE_INTEGER at;
        at.QuadPart = offset;
        DWORD written = 0;
        return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
               WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    };
    constexpr LONGLONG kBytes = (LONGLONG{1} << 32) + 1;
    const bool made = writeAt(0, "msgid \"%s\"\n") && writeAt(kBytes - 3, "%d\n");
    CloseHandle(file);
    if (!made)
        GTEST_SKIP() << "the file system holds no file of 4 GiB here";
    const TProgramRun run = RunCommand({"huge.po", "NUL"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out + run.err, "");
}

// A sparse file of 8 GiB: lines at its start, across 4 GiB and at its end,
// and between them lines of a MiB of NUL bytes (held whole by the check),
// a hole each. Converted into a file of that size, which is compared with
// what it must hold byte for byte, and checked before and after. The output
// takes 8 GiB of disk; where that is short, the test is skipped rather than
// filling it.
TEST(CliConvert, FileOfEightGibibytesIsConvertedAndCheckedInParts)
{
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20, kGiB = kMiB << 10, kInput = 8 * kGiB;
    // What the input holds and where, in order, and what each becomes: every
    // line break gains a CR. The rest is NUL bytes in both.
    struct TWritten {
        std::uint64_t at;
        std::string bytes, converted;
    };
    std::vector<TWritten> written = {{0, "msgid \"%s %d\"\n", "msgid \"%1 %2\"\r\n"}};
    for (std::uint64_t at = kMiB - 1; at < kInput - kMiB; at += kMiB)
        if (at != 4 * kGiB - 1)
            written.push_back({at, "\n", "\r\n"});
    written.insert(std::find_if(written.begin(), written.end(), [&](const TWritten& w) { return w.at > 4 * kGiB; }),
                   {4 * kGiB - 8, "\nmsgstr \"%s %d\"\n", "\r\nmsgstr \"%1 %2\"\r\n"}); // across 4 GiB
    written.push_back({kInput - 3, "%c\n", "%3\r\n"});
    const std::uint64_t breaks = written.size() + 1; // one of them holds two
    const std::uint64_t kOutput = kInput + breaks;

    TTempDir dir;
    ULARGE_INTEGER free{};
    // The input, should it not be sparse here, the output, and room for others.
    if (!GetDiskFreeSpaceExW(PathOf(dir.Path()).c_str(), &free, nullptr, nullptr) ||
        free.QuadPart < kInput + kOutput + 4 * kGiB)
        GTEST_SKIP() << "less than 20 GiB free for a file of 8 GiB and its conversion";
    const auto open = [](const std::string& path, DWORD access, DWORD disposition) {
        return CreateFileW(PathOf(path).c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    };
    const HANDLE file = open(dir / "huge.po", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD returned = 0;
    (void)DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
    bool made = true;
    for (const TWritten& w : written) {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(w.at);
        DWORD count = 0;
        made = made && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
               WriteFile(file, w.bytes.data(), static_cast<DWORD>(w.bytes.size()), &count, nullptr) &&
               count == w.bytes.size();
    }
    CloseHandle(file);
    if (!made)
        GTEST_SKIP() << "the file system holds no file of 8 GiB here";

    TProgramRun run = RunCommand({"--check", "huge.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              "huge.po: not converted (" + std::to_string(breaks) + " lines would change; the first is line 1)\n");
    EXPECT_EQ(run.err, "");

    run = RunCommand({"huge.po", "out.po"}, InFolder(dir.Path()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out + run.err, "");

    // Read back a part at a time against the same part of the expected bytes,
    // made as they go: NUL bytes up to the next converted line, then it.
    const HANDLE output = open(dir / "out.po", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(output, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    EXPECT_TRUE(GetFileSizeEx(output, &size));
    EXPECT_EQ(static_cast<std::uint64_t>(size.QuadPart), kOutput);
    constexpr std::size_t kPart = std::size_t{4} << 20;
    std::vector<char> got(kPart), expected(kPart);
    std::size_t next = 0;             // the converted line that comes next
    std::uint64_t lineAt = 0, at = 0; // where it begins in the output; bytes read
    const auto fill = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t offset = at + i;
            while (next < written.size() && offset >= lineAt + written[next].converted.size()) {
                lineAt += written[next].converted.size();
                ++next;
                if (next < written.size()) // the NUL bytes before it
                    lineAt += written[next].at - written[next - 1].at - written[next - 1].bytes.size();
            }
            expected[i] = next < written.size() && offset >= lineAt ? written[next].converted[offset - lineAt] : '\0';
        }
    };
    std::uint64_t differsAt = kOutput;
    for (DWORD count = 0; differsAt == kOutput; at += count) {
        if (!ReadFile(output, got.data(), kPart, &count, nullptr) || count == 0)
            break;
        fill(count);
        if (std::memcmp(got.data(), expected.data(), count) != 0)
            differsAt = at + static_cast<std::uint64_t>(
                                 std::mismatch(got.begin(), got.begin() + count, expected.begin()).first - got.begin());
    }
    CloseHandle(output);
    EXPECT_EQ(at, kOutput);
    EXPECT_EQ(differsAt, kOutput) << "the output differs from byte " << differsAt << " on";

    run = RunCommand({"--check", "out.po"}, InFolder(dir.Path()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out + run.err, "");
}

// The manifest compiled into the program: the caller's rights (no
// virtualised writes), long paths, and UTF-8 as the code page.
TEST(CliProgram, CarriesItsManifest)
{
    const HMODULE program = LoadLibraryExW(PathOf(kConvertProgram).c_str(), nullptr,
                                           LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(program, nullptr) << GetLastError();
    const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    std::string manifest;
    if (found != nullptr)
        manifest.assign(static_cast<const char*>(LockResource(LoadResource(program, found))),
                        SizeofResource(program, found));
    FreeLibrary(program);
    ASSERT_FALSE(manifest.empty()) << "no manifest resource";
    for (const char* wanted :
         {"<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
          "/SMI/2016/WindowsSettings\">true</longPathAware>", "/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>",
          // written out in the manifest, so raised by hand with the project's
          "name=\"ordinex-convert\" version=\"" ORDINEX_VERSION ".0\""})
        EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted << " in\n" << manifest;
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
        {"in.po", "write", "Cannot open file"},   // input: nobody may write it meanwhile
        {"out.po", "read", "Cannot create file"}, // output: no sharing at all
    };
    for (const auto& c : cases) {
        TTempDir dir;
        WriteFile(dir / "in.po", kEntry);
        WriteFile(dir / "out.po", "old output\n");
        const TProgramRun run = [&] {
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

// A device or a folder given to --in-place is wrong usage; nothing is converted.
TEST(CliInPlace, RefusesWhatIsNoRegularFile)
{
    TTempDir dir;
    WriteFile(dir / "a.po", kEntry);
    for (const std::string name : {"NUL", "."}) {
        const TProgramRun run = RunCommand({"--in-place", "a.po", name}, InFolder(dir.Path()));
        EXPECT_EQ(run.exitCode, 2) << name;
        EXPECT_EQ(run.err,
                  "ordinex-convert: --in-place converts regular files only, and " + name + " is not one\n" + kTryHelp);
    }
    EXPECT_EQ(ReadFile(dir / "a.po"), kEntry);
}

// Ended by TerminateProcess at moments spread over the run, most near its
// end where the new text takes the name: the name holds the old text or the
// new one, and is never missing, even for a moment.
TEST(CliKilled, OutputNameAlwaysHoldsTheOldOrTheNewText)
{
    TTempDir dir;
    const std::string input = dir / "in.po", output = dir / "out.po";
    const std::string oldText = Fixture("sq.po");
    WriteFile(input, LargeCatalogue(2 << 20));
    WriteFile(output, oldText);
    ASSERT_EQ(RunCommand({input, output}).exitCode, 0);
    const std::string newText = ReadFile(output);

    std::atomic<bool> watching{true};
    std::atomic<int> missing{0};
    std::thread watcher([&] {
        const std::wstring name = PathOf(output).wstring();
        while (watching)
            if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES)
                ++missing;
    });
    WriteFile(output, oldText);
    const auto start = std::chrono::steady_clock::now();
    WaitForProgram(StartProgram(kConvertProgram, {input, output}));
    const auto whole = std::chrono::steady_clock::now() - start;

    constexpr int kKills = 20;
    int keptOld = 0;
    for (int i = 0; i < kKills; ++i) {
        WriteFile(output, oldText);
        const pid_t child = StartProgram(kConvertProgram, {input, output});
        std::this_thread::sleep_for(whole * (kKills / 2 + i) / (kKills + kKills / 4));
        EndProgram(child);
        WaitForProgram(child);
        const std::string now = ReadFile(output);
        EXPECT_TRUE(now == oldText || now == newText) << "kill " << i << ": " << now.size() << " bytes";
        keptOld += now == oldText;
        for (const auto& entry : std::filesystem::directory_iterator(PathOf(dir.Path())))
            if (entry.path().filename().wstring().starts_with(L"~"))
                std::filesystem::remove(entry.path());
    }
    watching = false;
    watcher.join();
    EXPECT_EQ(missing, 0) << "the output's name was free for a moment";
    EXPECT_GT(keptOld, 0);
}

} // namespace
