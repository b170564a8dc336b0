#pragma once
// A file larger than any process can hold in memory: holes only, so that it
// takes no room on its disk. Reading it whole fails for want of memory.

#include <string>

class THugeFile {
public:
    // In a folder of its own, on the first file system at hand that holds a
    // file so large (the temporary folder's, else on Linux /dev/shm's).
    THugeFile();
    ~THugeFile();
    THugeFile(const THugeFile&) = delete;
    THugeFile& operator=(const THugeFile&) = delete;

    // Empty where no file system at hand holds it.
    const std::string& Path() const { return path_; }

private:
    std::string folder_, path_;
};
