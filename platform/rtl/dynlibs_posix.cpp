/*
 * Turns a Windows library name into a lower-case ".so" file name, finds that file in a short list
 * of absolute folders and opens it with dlopen. Loading goes through the same lookup that reports
 * the path, so both agree on the file. The handle from dlopen serves directly as the HMODULE for
 * symbol lookup and release.
 */
#include "platform/rtl/dynlibs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <filesystem>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string testFolder;

std::string LowerCase(std::string_view text)
{
    std::string result(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

fs::path ExecutableFolder()
{
    std::array<char, PATH_MAX> buffer{};
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return {};
    // readlink writes no terminating zero, so the length bounds the string.
    return fs::path(std::string(buffer.data(), static_cast<std::size_t>(length))).parent_path();
}

std::vector<fs::path> SearchFolders()
{
    if (!testFolder.empty())
        return {fs::path(testFolder)};
    fs::path exe = ExecutableFolder();
    if (exe.empty())
        return {};
    // With the program in /opt/app/bin the second folder is /opt/app/lib/ordinex.
    return {exe, (exe / PrivateLibraryFolder).lexically_normal()};
}

} // namespace

std::string LibraryFileName(std::string_view windowsName)
{
    if (windowsName.empty() || windowsName.find_first_of("/\\:") != std::string_view::npos)
        return {};
    std::string stem = LowerCase(windowsName);
    // Windows adds ".dll" to a name without an extension; both stand for the same file.
    constexpr std::string_view dll = ".dll";
    if (stem.ends_with(dll))
        stem.resize(stem.size() - dll.size());
    // Checked after the suffix is cut: ".dll" leaves nothing and "...dll" leaves "..".
    if (stem.empty() || stem == "." || stem == "..")
        return {};
    return stem + ".so";
}

std::string FindLibraryFile(std::string_view windowsName)
{
    std::string file = LibraryFileName(windowsName);
    if (file.empty())
        return {};
    for (const fs::path& folder : SearchFolders()) {
        // A relative folder would make the lookup depend on the current folder.
        if (!folder.is_absolute())
            continue;
        fs::path candidate = folder / file;
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

HMODULE LoadLibrary(std::string_view windowsName)
{
    std::string path = FindLibraryFile(windowsName);
    if (path.empty())
        return nullptr;
    // The absolute path contains a slash, so dlopen does no library path search. RTLD_NOW makes
    // unresolved symbols fail here, not at a later call.
    return static_cast<HMODULE>(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* GetProcAddress(HMODULE library, const char* name)
{
    // dlsym could take a null handle as RTLD_DEFAULT and search the whole process.
    if (library == nullptr || name == nullptr)
        return nullptr;
    return dlsym(library, name);
}

bool FreeLibrary(HMODULE library)
{
    if (library == nullptr)
        return false;
    return dlclose(library) == 0;
}

void SetLibraryFolderForTesting(std::string folder) { testFolder = std::move(folder); }
