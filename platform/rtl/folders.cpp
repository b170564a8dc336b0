/*
 * Adapts the folder string from ReadWorkingFolder to a caller's fixed buffer.
 */
#include "platform/rtl/folders.h"

#include <cstring>

#include "platform/rtl/folders_os.h"

std::size_t GetCurrentDirectory(std::size_t bufferLength, char* buffer)
{
    std::string folder;
    if (!ReadWorkingFolder(folder))
        return 0;
    const std::size_t length = folder.size();
    // A 5-byte path needs bufferLength 6, so equality fails too.
    if (buffer == nullptr || bufferLength <= length)
        return length + 1;
    std::memcpy(buffer, folder.c_str(), length + 1);
    return length;
}
