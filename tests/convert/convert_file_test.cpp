// ConvertTranslationFile on real files: real catalogues, the failures with
// their messages and what they leave, and the sharing rules.

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/sysutils.h"
#include "tests/convert/test_files.h"

namespace {

// ---- Real catalogues ----

class ConvertCatalogue : public testing::TestWithParam<const char*> {};

TEST_P(ConvertCatalogue, GivesTheExpectedBytes)
{
    TTempDir dir;
    const std::string name = GetParam();
    WriteFile(dir / "in.po", Fixture(name));
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(ReadFile(dir / "out.po"), Fixture("expected/" + name));
    EXPECT_EQ(ReadFile(dir / "in.po"), Fixture(name));
}

// Whatever breaks the catalogue was written with, the result is the same.
TEST_P(ConvertCatalogue, GivesTheSameForEveryKindOfLineBreak)
{
    TTempDir dir;
    const std::string lf = Fixture(GetParam());
    for (const char* breakText : {"\r\n", "\r"}) {
        std::string text;
        for (char c : lf)
            text += c == '\n' ? std::string(breakText) : std::string(1, c);
        WriteFile(dir / "in.po", text);
        ConvertTranslationFile(dir / "in.po", dir / "out.po");
        EXPECT_EQ(ReadFile(dir / "out.po"), Fixture("expected/" + std::string(GetParam())))
            << (breakText[1] ? "CR LF" : "CR");
    }
}

TEST_P(ConvertCatalogue, ConvertsAFileOntoItself)
{
    TTempDir dir;
    WriteFile(dir / "cat.po", Fixture(GetParam()));
    ConvertTranslationFile(dir / "cat.po", dir / "cat.po");
    EXPECT_EQ(ReadFile(dir / "cat.po"), Fixture("expected/" + std::string(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ConvertCatalogue, testing::Values("sq.po", "he.po", "ja.po"),
                         [](const auto& info) { return std::string(info.param, 2); });

TEST(ConvertFile, WritesBytesAsTheyWereRead)
{
    using namespace std::string_literals;
    const struct {
        std::string read, written;
    } cases[] = {
        {"", ""},
        {"msgid \"%s\"", "msgid \"%1\"\r\n"},
        {"msgid \"%s\0%s\"\nafter a NUL\n"s, "msgid \"%1\0%2\"\r\nafter a NUL\r\n"s},
        {"%s\n\xEF\xBB\xBFmsgid \"%s\"\n", "%1\r\n\xEF\xBB\xBFmsgid \"%2\"\r\n"},
        {"a\n\rb", "a\r\n\r\nb\r\n"},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        WriteFile(dir / "in.po", c.read);
        ConvertTranslationFile(dir / "in.po", dir / "out.po");
        EXPECT_EQ(ReadFile(dir / "out.po"), c.written);
    }
}

TEST(ConvertFile, ReplacesALongerOutputWhole)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", std::string(100000, 'o'));
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(ReadFile(dir / "out.po"), kEntryConverted);
}

// ---- Failures: the message, and nothing in the folder changed or left ----

struct FailureCase {
    const char* name;
    std::string input, output; // "@" stands for the test's folder
    bool openError;            // else a create error
    std::string message;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailures[] = {
    {"MissingInput", "@/missing.po", "@/out.po", true, "Cannot open file \"@/missing.po\". No such file or directory"},
    {"EmptyInputName", "", "@/out.po", true, "Cannot open file \"\". No such file or directory"},
    {"FolderAsInput", "@/folder", "@/out.po", true, "Cannot open file \"@/folder\". Is a directory"},
    {"InputPathExpanded", "@/folder/./../missing.po", "@/out.po", true,
     "Cannot open file \"@/missing.po\". No such file or directory"},
    {"OutputFolderMissing", "@/in.po", "@/none/out.po", false,
     "Cannot create file \"@/none/out.po\". No such file or directory"},
    {"EmptyOutputName", "@/in.po", "", false, "Cannot create file \"\". No such file or directory"},
    {"FolderAsOutput", "@/in.po", "@/folder", false, "Cannot create file \"@/folder\". Is a directory"},
    {"OutputPathExpanded", "@/in.po", "@/folder/../none/./out.po", false,
     "Cannot create file \"@/none/out.po\". No such file or directory"},
    {"InputThroughAFile", "@/in.po/x", "@/out.po", true, "Cannot open file \"@/in.po/x\". Not a directory"},
};

std::string Placed(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
        text.replace(at, 1, folder);
    return text;
}

class ConvertFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ConvertFailure, RaisesItsMessageAndChangesNothing)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old output\n");
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    const auto before = Snapshot(dir.Path());

    const FailureCase& c = GetParam();
    const auto run = [&] { ConvertTranslationFile(Placed(c.input, dir.Path()), Placed(c.output, dir.Path())); };
    const std::string message = c.openError ? MessageOf<EFOpenError>(run) : MessageOf<EFCreateError>(run);
    EXPECT_EQ(message, Placed(c.message, dir.Path()));
    EXPECT_EQ(Snapshot(dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertFailure, testing::ValuesIn(kFailures),
                         [](const auto& info) { return info.param.name; });

TEST(ConvertFailure, ExpandsARelativeNameAgainstTheCurrentFolder)
{
    TTempDir dir;
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    const std::string message =
        MessageOf<EFOpenError>([] { ConvertTranslationFile("sub/../missing.po", "out.po"); });
    ASSERT_EQ(chdir(previous), 0);
    free(previous);
    EXPECT_EQ(message, "Cannot open file \"" + (dir / "missing.po") + "\". No such file or directory");
    EXPECT_FALSE(Exists(dir / "out.po"));
}

// ---- Sharing: another holder of a lock on the file ----

// A lock on the file through a description of its own, as another process holds it.
class TLockHolder {
public:
    TLockHolder(const std::string& path, int operation) : handle_(open(path.c_str(), O_RDONLY))
    {
        EXPECT_GE(handle_, 0);
        EXPECT_EQ(flock(handle_, operation | LOCK_NB), 0);
    }
    ~TLockHolder() { close(handle_); }

private:
    int handle_;
};

TEST(ConvertSharing, InputLockedByAWriterFailsAtOnce)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    TLockHolder writer(dir / "in.po", LOCK_EX);
    EXPECT_EQ(MessageOf<EFOpenError>([&] { ConvertTranslationFile(dir / "in.po", dir / "out.po"); }),
              "Cannot open file \"" + (dir / "in.po") + "\". The process cannot access the file because it is being used by another process");
    EXPECT_FALSE(Exists(dir / "out.po"));
}

TEST(ConvertSharing, InputReadByAnotherReaderConverts)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    TLockHolder reader(dir / "in.po", LOCK_SH);
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(ReadFile(dir / "out.po"), kEntryConverted);
}

TEST(ConvertSharing, OutputInUseFailsAtOnceAndStaysAsItWas)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old output\n");
    TLockHolder reader(dir / "out.po", LOCK_SH);
    EXPECT_EQ(MessageOf<EFCreateError>([&] { ConvertTranslationFile(dir / "in.po", dir / "out.po"); }),
              "Cannot create file \"" + (dir / "out.po") + "\". The process cannot access the file because it is being used by another process");
    EXPECT_EQ(ReadFile(dir / "out.po"), "old output\n");
}

} // namespace
