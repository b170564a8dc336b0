// Loading system libraries on Windows: from the system folder only.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/rtl/dynlibs.h"
#include "tests/support/library_folder_scope.h"
#include "tests/support/system_win32.h"

namespace fs = std::filesystem;

namespace {

// Planted libraries: comctl32.dll and ordinex_planted.dll beside this test
// program, ordinex_planted.dll in PLANTED_DIR. (Wine loads its own comctl32
// for that name wherever a file of the name lies; Windows takes the file.)
const fs::path plantedFolder = PLANTED_DIR;

const std::string systemFolder = SystemFolderOfWindows();

TEST(LibraryFileName, PlainNamesOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"COMCTL32.DLL", "COMCTL32.DLL"},
        {"Kernel32.dll", "Kernel32.dll"},
        {"kernel32", "kernel32"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"..\\kernel32.dll", ""},
        {"C:\\Windows\\kernel32.dll", ""},
        {"C:kernel32.dll", ""},
        {"sub/kernel32.dll", ""},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(LibraryFileName(name), file) << name;
}

TEST(LoadLibrary, TakesTheSystemsKernel32)
{
    EXPECT_EQ(FindLibraryFile("Kernel32.dll"), systemFolder + "\\Kernel32.dll");
    EXPECT_EQ(FindLibraryFile("kernel32"), systemFolder + "\\kernel32.dll");
    HMODULE library = LoadLibrary("Kernel32.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(static_cast<void*>(library), KernelModule());
    EXPECT_EQ(GetProcAddress(library, "GetVersion"), KernelExport("GetVersion"));
    EXPECT_EQ(GetProcAddress(library, "NoSuchFunction"), nullptr);
    EXPECT_TRUE(FreeLibrary(library));
}

TEST(LoadLibrary, MissingLibrariesPathsAndEmptyHandles)
{
    EXPECT_EQ(LoadLibrary("NoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(FindLibraryFile("NoSuchLibrary.dll"), "");
    EXPECT_EQ(LoadLibrary((plantedFolder / "ordinex_planted.dll").string()), nullptr) << "a full path is refused";
    EXPECT_EQ(GetProcAddress(nullptr, "GetVersion"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

// A library of a system name beside the program, or in the current folder,
// is what a planted one looks like: the system's own must load instead.
TEST(LoadLibrary, NeverFromTheProgramsOrTheCurrentFolder)
{
    const fs::path before = fs::current_path();
    fs::current_path(plantedFolder);
    HMODULE library = LoadLibrary("COMCTL32.DLL");
    HMODULE planted = LoadLibrary("ordinex_planted.dll");
    fs::current_path(before);
    EXPECT_EQ(planted, nullptr) << "a name found beside the program and in the current folder";
    ASSERT_NE(library, nullptr) << "the system has a comctl32.dll";
    EXPECT_EQ(GetProcAddress(library, "OrdinexPlanted"), nullptr);
    EXPECT_TRUE(FreeLibrary(library));
}

TEST(LoadLibrary, TheTestSeamReplacesTheSearch)
{
    {
        TLibraryFolderScope folder(plantedFolder.string());
        EXPECT_EQ(FindLibraryFile("ordinex_planted"), (plantedFolder / "ordinex_planted.dll").string());
        EXPECT_EQ(FindLibraryFile("Kernel32.dll"), "") << "the system folder is not searched";
        HMODULE planted = LoadLibrary("ORDINEX_PLANTED.DLL");
        ASSERT_NE(planted, nullptr);
        EXPECT_NE(GetProcAddress(planted, "OrdinexPlanted"), nullptr);
        EXPECT_TRUE(FreeLibrary(planted));
    }
    {
        TLibraryFolderScope relative(".");
        EXPECT_EQ(LoadLibrary("ordinex_planted.dll"), nullptr) << "a relative folder is not searched";
    }
    EXPECT_EQ(FindLibraryFile("Kernel32.dll"), systemFolder + "\\Kernel32.dll");
}

} // namespace
