// Writing the output on Windows: the new text is written beside the old file
// and replaces it whole, which keeps what the old file was; a file with more
// than one name is overwritten in place; a device is simply written.

#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/sysutils.h"
#include "tests/convert/test_files.h"

namespace {

using TNames = std::map<std::string, std::string>;

DWORD AttributesOf(const std::string& path) { return GetFileAttributesW(PathOf(path).c_str()); }

TEST(ConvertExistingOutput, IsReplacedWholeAndNothingIsLeftBeside)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", std::string(100000, 'o'));
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(Snapshot(dir.Path()), (TNames{{"in.po", kEntry}, {"out.po", kEntryConverted}}));
    ConvertTranslationFile(dir / "in.po", dir / "new.po");
    EXPECT_EQ(Snapshot(dir.Path()), (TNames{{"in.po", kEntry}, {"new.po", kEntryConverted}, {"out.po", kEntryConverted}}));
}

TEST(ConvertExistingOutput, KeepsItsAttributes)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old output\n");
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(PathOf(dir / "out.po").c_str(), kept));
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(ReadFile(dir / "out.po"), kEntryConverted);
    EXPECT_EQ(AttributesOf(dir / "out.po") & (kept | FILE_ATTRIBUTE_READONLY), kept);
}

TEST(ConvertExistingOutput, ReadOnlyFileIsRefusedAndStaysAsItWas)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old output\n");
    ASSERT_TRUE(SetFileAttributesW(PathOf(dir / "out.po").c_str(), FILE_ATTRIBUTE_READONLY));
    const HANDLE probe = CreateFileW(PathOf(dir / "out.po").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        SetFileAttributesW(PathOf(dir / "out.po").c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this user may write read-only files (Wine run by root)";
    }
    EXPECT_EQ(MessageOf<EFCreateError>([&] { ConvertTranslationFile(dir / "in.po", dir / "out.po"); }),
              "Cannot create file \"" + (dir / "out.po") + "\". " + SysErrorMessage(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(SetFileAttributesW(PathOf(dir / "out.po").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(Snapshot(dir.Path()), (TNames{{"in.po", kEntry}, {"out.po", "old output\n"}}));
}

TEST(ConvertExistingOutput, FileWithTwoNamesIsWrittenInPlace)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old output, longer than the new one\n");
    ASSERT_TRUE(CreateHardLinkW(PathOf(dir / "other.po").c_str(), PathOf(dir / "out.po").c_str(), nullptr));
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(Snapshot(dir.Path()), (TNames{{"in.po", kEntry}, {"other.po", kEntryConverted}, {"out.po", kEntryConverted}}));
}

TEST(ConvertExistingOutput, NullDeviceIsWritten)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    ConvertTranslationFile(dir / "in.po", "NUL");
    EXPECT_EQ(Snapshot(dir.Path()), (TNames{{"in.po", kEntry}}));
}

// Names in other scripts reach the system whole, both ways.
TEST(ConvertFileNames, GreekAndJapaneseNames)
{
    TTempDir dir;
    const std::string greek = dir / "\xCE\xBC\xCE\xB5\xCF\x84\xCE\xAC\xCF\x86\xCF\x81\xCE\xB1\xCF\x83\xCE\xB7.po";
    const std::string japanese = dir / "\xE7\xBF\xBB\xE8\xA8\xB3.po";
    WriteFile(greek, Fixture("ja.po"));
    ConvertTranslationFile(greek, japanese);
    EXPECT_EQ(ReadFile(japanese), Fixture("expected/ja.po"));
    EXPECT_EQ(MessageOf<EFOpenError>([&] { ConvertTranslationFile(japanese + "x", greek); }),
              "Cannot open file \"" + japanese + "x\". " + SysErrorMessage(ERROR_FILE_NOT_FOUND));
}

} // namespace
