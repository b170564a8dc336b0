#include "platform/rtl/paths.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

bool IsSymbolicLink(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& p : parts)
        joined += '/' + p;
    return joined;
}

// Folds "." and "..", and merges repeated separators, in an absolute path. A
// ".." after a symbolic link stays: the link's own parent is not the one the
// system goes to. Only a part that a ".." follows is looked at on the disk:
// most names have none, and cost no system call.
std::string Fold(const std::string& path)
{
    std::vector<std::string> parts;
    std::vector<bool> foldable; // parts[i] may be taken away by a ".."
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.empty())
                continue; // "/.." is "/"
            if (foldable.back() && !IsSymbolicLink(Joined(parts))) {
                parts.pop_back();
                foldable.pop_back();
                continue;
            }
        }
        parts.push_back(part);
        foldable.push_back(part != "..");
    }
    std::string result = Joined(parts);
    if (result.empty())
        return "/";
    // A name given with a separator at its end names a folder: it keeps it.
    if (path.back() == '/' && !path.ends_with("/./") && !path.ends_with("/../") && path != "/")
        result += '/';
    return result;
}

} // namespace

std::string ExpandFileName(const std::string& fileName)
{
    if (fileName.empty())
        return fileName;
    const fs::path given(fileName);
    std::error_code error;
    fs::path full = fs::absolute(given, error);
    if (error) // no current folder: fold what was given
        full = given;
    const std::string text = full.string();
    if (text.empty() || text.front() != '/')
        return full.lexically_normal().string();
    return Fold(text);
}

// "\" and ":" are ordinary bytes of a Linux file name.
const std::string_view PathSeparators = "/";
