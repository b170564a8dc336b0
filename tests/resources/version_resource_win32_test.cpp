// The version resource of each Windows program, read as Windows reads it (the
// file's properties, an installer's upgrade check): the project's version in
// numbers and in text, and the program's own name.

#include <windows.h>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

namespace {

struct ProgramCase {
    const char* name;
    std::string path;
    std::string fileName;
};
// GoogleTest finds this by argument lookup and prints the short name for a parameter instead of
// its raw bytes.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

std::wstring WideOf(const std::string& utf8) { return PathOf(utf8).wstring(); }

std::string Utf8(const wchar_t* text) { return Utf8Of(std::filesystem::path(std::wstring(text))); }

class VersionResource : public testing::TestWithParam<ProgramCase> {};

TEST_P(VersionResource, GivesTheProjectsVersion)
{
    const std::wstring path = WideOf(GetParam().path);
    DWORD ignored = 0;
    // A size of 0 is how the call reports failure, so it is checked before a buffer is made from
    // it.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << GetParam().path << " has no version resource (error " << GetLastError() << ")";
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));

    // VerQueryValueW hands out pointers into `data`, not copies, so `data` has to outlive `fixed`,
    // `translation` and each text.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof *fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two 16-bit parts, the more significant one in the high word: a version
    // 2.5.1 would give 0x00020005 here and 0x00010000 in `low`, whose fourth part stays 0.
    const DWORD high = DWORD{ORDINEX_VERSION_MAJOR} << 16 | ORDINEX_VERSION_MINOR;
    const DWORD low = DWORD{ORDINEX_VERSION_PATCH} << 16;
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // The texts in the language and code page the resource says it has.
    struct {
        WORD language, codePage;
    }* translation = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // The value is an array of language and code page pairs; one whole pair must be there, and the
    // first is used.
    ASSERT_GE(length, sizeof *translation);
    wchar_t block[64];
    // Four hex digits each, zero-padded, form the block's name: language 0x0409 with code page
    // 1200 gives \StringFileInfo\040904b0\.
    swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
    // A text that is absent comes back as "(none)", so the comparison fails with a readable value
    // instead of reading through null.
    const auto text = [&](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT count = 0;
        const std::wstring query = std::wstring(block) + name;
        if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &count) || !value)
            return std::string("(none)");
        return Utf8(value);
    };
    EXPECT_EQ(text(L"FileVersion"), ORDINEX_VERSION);
    EXPECT_EQ(text(L"ProductVersion"), ORDINEX_VERSION);
    EXPECT_EQ(text(L"ProductName"), "Ordinex");
    EXPECT_EQ(text(L"OriginalFilename"), GetParam().fileName);
}

// The generator returns `name` rather than `fileName` because a test name may not hold the hyphen
// or dot of "ordinex-convert.exe".
INSTANTIATE_TEST_SUITE_P(Programs, VersionResource,
                         testing::Values(ProgramCase{"Ordinex", ORDINEX_PROGRAM, "Ordinex.exe"},
                                         ProgramCase{"OrdinexConvert", ORDINEX_CONVERT_PROGRAM, "ordinex-convert.exe"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
