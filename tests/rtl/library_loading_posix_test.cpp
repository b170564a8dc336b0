#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/rtl/dynlibs.h"
#include "tests/support/library_state.h"

namespace fs = std::filesystem;

namespace {

const std::string standIns = STAND_IN_DIR;
const std::string bareKernel = TEST_LIBS_DIR "/bare-kernel32";

TEST(LibraryFileName, WindowsNamesToStandInFiles)
{
    // Names are lowercased and one final ".dll" gives way to ".so", so "x.dll.dll" becomes
    // "x.dll.so"; another ending stays, as in "a.drv.so". Names with a folder in them, or with
    // nothing before ".dll", give an empty result.
    const std::pair<const char*, const char*> cases[] = {
        {"COMCTL32.DLL", "comctl32.so"},
        {"Kernel32.dll", "kernel32.so"},
        {"kernel32", "kernel32.so"},
        {"Foo.Bar.Dll", "foo.bar.so"},
        {"x.dll.dll", "x.dll.so"},
        {"A.drv", "a.drv.so"},
        {"", ""},
        {".dll", ""},
        {"..", ""},
        {"../kernel32.dll", ""},
        {"C:\\Windows\\kernel32.dll", ""},
        {"/usr/lib/kernel32.dll", ""},
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(LibraryFileName(name), file) << name;
}

TEST(LoadLibrary, FindsTheStandInBesideTheExecutableInAnyCase)
{
    EXPECT_EQ(FindLibraryFile("Kernel32.dll"), standIns + "/kernel32.so");
    // Both spellings lead to one file and so one handle, but each load counts: it takes two
    // FreeLibrary calls to unload it.
    HMODULE upper = LoadLibrary("KERNEL32.DLL");
    HMODULE lower = LoadLibrary("kernel32.dll");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper, lower);
    EXPECT_NE(GetProcAddress(upper, "IsWow64Process"), nullptr);
    EXPECT_EQ(GetProcAddress(upper, "NoSuchFunction"), nullptr);
    EXPECT_TRUE(FreeLibrary(lower));
    EXPECT_TRUE(IsLoaded(standIns + "/kernel32.so")) << "one load is still held";
    EXPECT_TRUE(FreeLibrary(upper));
    EXPECT_FALSE(IsLoaded(standIns + "/kernel32.so"));
}

TEST(LoadLibrary, TheTestSeamReplacesTheSearch)
{
    {
        // The scope's folder holds while the object lives; the inner block ends it so that the
        // last check sees the normal search again.
        TLibraryFolderScope folder(bareKernel);
        EXPECT_EQ(FindLibraryFile("Kernel32.dll"), bareKernel + "/kernel32.so");
        EXPECT_EQ(FindLibraryFile("COMCTL32.DLL"), "") << "the normal folders are not searched";
        HMODULE bare = LoadLibrary("Kernel32.dll");
        ASSERT_NE(bare, nullptr);
        EXPECT_NE(GetProcAddress(bare, "GetVersion"), nullptr);
        EXPECT_EQ(GetProcAddress(bare, "IsWow64Process"), nullptr);
        EXPECT_TRUE(FreeLibrary(bare));
        EXPECT_FALSE(IsLoaded(bareKernel + "/kernel32.so"));
    }
    EXPECT_EQ(FindLibraryFile("Kernel32.dll"), standIns + "/kernel32.so");
}

TEST(LoadLibrary, MissingLibrariesAndEmptyHandles)
{
    EXPECT_EQ(LoadLibrary("NoSuchLibrary.dll"), nullptr);
    EXPECT_EQ(LoadLibrary("../bin/kernel32.dll"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "IsWow64Process"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(LoadLibrary, NeverFromTheCurrentFolder)
{
    fs::path folder = fs::temp_directory_path() / ("ordinex-cwd-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // A real library under a name used nowhere else: if the current folder were searched, the load
    // would succeed and the test would fail.
    fs::copy_file(standIns + "/kernel32.so", folder / "onlyhere.so", fs::copy_options::overwrite_existing);
    fs::path before = fs::current_path();
    fs::current_path(folder);
    EXPECT_EQ(LoadLibrary("onlyhere.dll"), nullptr);
    {
        TLibraryFolderScope relative(".");
        EXPECT_EQ(LoadLibrary("onlyhere.dll"), nullptr) << "a relative folder is not searched";
    }
    // The working folder belongs to the whole process, so it is put back before the folder is
    // removed and later tests run.
    fs::current_path(before);
    fs::remove_all(folder);
}

// An installed program: <prefix>/bin/<program> finds the stand-ins that the
// install rules put in <prefix>/lib/ordinex, and not those in its current folder.
TEST(LoadLibrary, InstalledProgramFindsItsPrivateFolder)
{
    fs::path prefix = fs::temp_directory_path() / ("ordinex-prefix-" + std::to_string(getpid()));
    fs::remove_all(prefix);
    std::string install = std::string("\"") + CMAKE_COMMAND + "\" --install \"" + BUILD_DIR +
                          "\" --component stand_ins --prefix \"" + prefix.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    ASSERT_TRUE(fs::exists(prefix / "lib/ordinex/kernel32.so"));
    ASSERT_TRUE(fs::exists(prefix / "lib/ordinex/comctl32.so"));

    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "work");
    fs::copy_file(LOOKUP_PROGRAM, prefix / "bin/library_lookup");
    // A decoy in the program's working folder: it lacks IsWow64Process, so picking it would show
    // in both lines of the output.
    fs::copy_file(bareKernel + "/kernel32.so", prefix / "work/kernel32.so");
    fs::path output = prefix / "lookup.txt";
    std::string run = "cd \"" + (prefix / "work").string() + "\" && \"" + (prefix / "bin/library_lookup").string() +
                      "\" Kernel32.dll IsWow64Process > \"" + output.string() + "\"";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    std::ifstream in(output);
    std::string path, found;
    std::getline(in, path);
    std::getline(in, found);
    EXPECT_EQ(fs::path(path), (prefix / "lib/ordinex/kernel32.so").lexically_normal());
    EXPECT_EQ(found, "IsWow64Process found");
    fs::remove_all(prefix);
}

} // namespace
