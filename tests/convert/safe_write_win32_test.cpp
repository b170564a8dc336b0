// Writing the output on Windows: the new text is written beside the old file
// and replaces it whole, which keeps what the old file was and the letter
// case of its name; a file with more than one name is overwritten in place;
// a device is simply written; a file too large for memory is refused whole.

#include <windows.h>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "convert/ConvertTranslationFile.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/sysutils.h"
#include "tests/support/test_files.h"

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
    EXPECT_EQ(Snapshot(dir.Path()),
              (TNames{{"in.po", kEntry}, {"new.po", kEntryConverted}, {"out.po", kEntryConverted}}));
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
    const HANDLE probe = CreateFileW(PathOf(dir / "out.po").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                     nullptr);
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
    EXPECT_EQ(Snapshot(dir.Path()),
              (TNames{{"in.po", kEntry}, {"other.po", kEntryConverted}, {"out.po", kEntryConverted}}));
}

// The copy of the old text gets its name once whole, and never one that is
// taken: a copy left by an earlier run keeps its text.
TEST(ConvertExistingOutput, InPlaceLeavesACopyOfAnEarlierRunAsItWas)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "out.po", "old output\n");
    WriteFile(dir / "~out.po.ordinex-old", "older text\n");
    ASSERT_TRUE(CreateHardLinkW(PathOf(dir / "other.po").c_str(), PathOf(dir / "out.po").c_str(), nullptr));
    ConvertTranslationFile(dir / "in.po", dir / "out.po");
    EXPECT_EQ(Snapshot(dir.Path()), (TNames{{"in.po", kEntry},
                                            {"other.po", kEntryConverted},
                                            {"out.po", kEntryConverted},
                                            {"~out.po.ordinex-old", "older text\n"}}));
}

// The name keeps the case the folder has it in, whatever case was typed.
TEST(ConvertExistingOutput, KeepsTheLetterCaseOfItsName)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    WriteFile(dir / "same2.po", "old output\n");
    ConvertTranslationFile(dir / "in.po", dir / "SAME2.PO");
    EXPECT_EQ(Snapshot(dir.Path()), (TNames{{"in.po", kEntry}, {"same2.po", kEntryConverted}}));
}

// A sparse file of 4 GiB - 1 or 8 GiB - 1 bytes, read whole: its size does
// not fit the 32-bit program's memory, and must not wrap to a small one.
// Nothing is made beside it.
TEST(ConvertLargeFile, TooLargeForMemoryIsRefusedAndStaysAsItWas)
{
    for (const std::uint64_t size : {(std::uint64_t{4} << 30) - 1, (std::uint64_t{8} << 30) - 1}) {
        TTempDir dir;
        const std::string path = dir / "huge.po";
        const HANDLE file = CreateFileW(PathOf(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size);
        const bool grown = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        CloseHandle(file);
        if (!grown)
            GTEST_SKIP() << "no room for a sparse file of " << size << " bytes here";
        bool refused = false;
        try {
            // As the string list reads a file (the conversion reads one this
            // large in parts).
            TFileStream stream(path, TFileMode::fmOpenRead);
            TByteBuffer text;
            stream.ReadToEnd(text);
        } catch (const std::bad_alloc&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << size;
        WIN32_FILE_ATTRIBUTE_DATA facts;
        ASSERT_TRUE(GetFileAttributesExW(PathOf(path).c_str(), GetFileExInfoStandard, &facts));
        EXPECT_EQ(std::uint64_t{facts.nFileSizeHigh} << 32 | facts.nFileSizeLow, size);
        const std::filesystem::directory_iterator names(PathOf(dir.Path()));
        EXPECT_EQ(std::distance(std::filesystem::begin(names), std::filesystem::end(names)), 1); // nothing beside it
    }
}

TEST(ConvertExistingOutput, NullDeviceIsWritten)
{
    TTempDir dir;
    WriteFile(dir / "in.po", kEntry);
    ConvertTranslationFile(dir / "in.po", "NUL");
    EXPECT_EQ(Snapshot(dir.Path()), (TNames{{"in.po", kEntry}}));
}

// A name as long as a name may be, in a folder whose full name is longer than
// MAX_PATH: the hidden files beside it are cut to fit, both when it is
// replaced and when it is overwritten in place (it has a second name).
TEST(ConvertLongNames, FitWhereverTheOutputFits)
{
    const std::string ascii = std::string(247, 'c') + ".po";
    std::string japanese; // 84 of them: 252 bytes in UTF-8, the most a Unix name takes
    for (int i = 0; i < 84; ++i)
        japanese += "\xE7\xBF\xBB";
    japanese += ".po";
    const struct {
        std::string folders, name;
    } cases[] = {
        {"", ascii},
        {"", japanese},
        {std::string(100, 'f') + kSeparator + std::string(100, 'g') + kSeparator + std::string(100, 'h'), "cat.po"},
    };
    for (const auto& c : cases)
        for (const bool secondName : {false, true}) {
            TTempDir dir;
            const std::string folder = c.folders.empty() ? dir.Path() : dir / c.folders;
            std::filesystem::create_directories(PathOf(folder));
            const std::string output = folder + kSeparator + c.name;
            WriteFile(dir / "in.po", kEntry);
            WriteFile(output, "old output, longer than the new one\n");
            if (secondName) {
                ASSERT_TRUE(CreateHardLinkW(PathOf(dir / "other.po").c_str(), PathOf(output).c_str(), nullptr));
            }
            const std::string what = std::to_string(output.size()) + " characters, second name " +
                                     std::to_string(secondName);
            TNames expected = Snapshot(dir.Path());
            for (auto& [name, text] : expected)
                if (name != "in.po" && text != "(folder or device)")
                    text = kEntryConverted;
            EXPECT_NO_THROW(ConvertTranslationFile(dir / "in.po", output)) << what;
            EXPECT_EQ(Snapshot(dir.Path()), expected) << what;
        }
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
