/*
 * Answers the working-folder calls through getcwd, chdir and std::filesystem, reporting failure as
 * false.
 */
#include "platform/rtl/folders.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

#include "platform/rtl/folders_os.h"

// The buffer getcwd allocates comes from malloc, hence the std::free deleter.
bool ReadWorkingFolder(std::string& folder)
{
    // getcwd sizes its own buffer when given none.
    const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (!cwd)
        return false;
    folder = cwd.get();
    return true;
}

bool SetCurrentDirectory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

bool DirectoryExists(const std::string& path)
{
    // With an error_code, is_directory returns false on failure instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}
