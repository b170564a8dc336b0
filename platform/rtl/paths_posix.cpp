#include "platform/rtl/paths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string ExpandFileName(const std::string& fileName)
{
    if (fileName.empty())
        return fileName;
    const fs::path given(fileName);
    std::error_code error;
    fs::path full = fs::absolute(given, error);
    if (error) // no current folder: fold what was given
        full = given;
    std::string result = full.lexically_normal().string();
    // Folding "dir/.." or "dir/." names the folder itself, not its contents.
    const fs::path last = given.filename();
    if ((last == "." || last == "..") && result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

// "\" and ":" are ordinary bytes of a Linux file name.
const std::string_view PathSeparators = "/";
