#pragma once
// A file held open by another process (hold_file.exe) with the access and
// sharing it is given, until the object is destroyed.

#include <string>

class THeldFile {
public:
    // access: "read" or "write"; share: "none", "read" or "all".
    THeldFile(const std::string& path, const std::string& access, const std::string& share);
    ~THeldFile();
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

private:
    void* process_ = nullptr;
    void* input_ = nullptr; // the write end of the holder's standard input
};
