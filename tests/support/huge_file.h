#pragma once
// A file larger than any process can hold in memory: holes only, so that it
// takes no room on its disk. Reading it whole fails for want of memory.
// Streaming it somewhere would fill that disk (on Linux it is often in
// /dev/shm, which is memory): a run that may stream it is bounded, a program
// by TProgramOptions' limits, this process by TFileSizeCap.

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

// While it lives, no file this process writes grows beyond `bytes`: such a
// write fails (EFBIG; the signal it raises is ignored meanwhile).
class TFileSizeCap {
public:
    explicit TFileSizeCap(unsigned long long bytes);
    ~TFileSizeCap();
    TFileSizeCap(const TFileSizeCap&) = delete;
    TFileSizeCap& operator=(const TFileSizeCap&) = delete;

    // False where the system sets no such cap (Windows): nothing is bounded.
    bool Held() const { return held_; }

private:
    bool held_ = false;
    unsigned long long old_ = 0;
    void (*oldHandler_)(int) = nullptr;
};
