#include "platform/rtl/folders.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

std::size_t GetCurrentDirectory(std::size_t bufferLength, char* buffer)
{
    // getcwd sizes its own buffer when given none, which tells the length needed.
    const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
    if (!folder)
        return 0;
    const std::size_t length = std::strlen(folder.get());
    if (buffer == nullptr || bufferLength <= length)
        return length + 1;
    std::memcpy(buffer, folder.get(), length + 1);
    return length;
}

bool SetCurrentDirectory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

bool DirectoryExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}
