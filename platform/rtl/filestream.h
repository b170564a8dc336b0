#pragma once
// Files opened with the platform's sharing rules, enforced through flock(2)
// locks, which cooperating programs honour: a lock held elsewhere makes the
// open fail at once, as a sharing violation does.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/bytebuffer.h"

enum class TFileMode {
    fmOpenRead, // read an existing file; other readers allowed, writers denied
    fmCreate,   // replace a file's content, or make a new one; no sharing
};

// Opening failures raise EFOpenError or EFCreateError with the full path and
// the system's reason; a folder fails too. fmCreate decides that the file can
// be written before touching it: the old content stays until written over.
class TFileStream {
public:
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // Reading (fmOpenRead): appends everything up to the end of the file.
    void ReadToEnd(TByteBuffer& buffer);

    // Writing (fmCreate) never loses the old content to a full disk: Reserve
    // claims the space of the new content before any byte is overwritten,
    // WriteBuffer writes on from the start, and Commit sets the new length.
    // A stream destroyed without Commit puts back the old length, or removes
    // the file it made. Failures raise EWriteError. Files that are not
    // regular (a device, a pipe) are simply written.
    void Reserve(std::uint64_t size);
    void WriteBuffer(const char* data, std::size_t count);
    void Commit();

private:
    void OpenForReading(const std::string& fileName);
    void OpenForWriting(const std::string& fileName);
    // Takes the mode's lock, or undoes the open and raises its error.
    void LockOrRaise(const std::string& fileName);

    int handle_ = -1;
    TFileMode mode_;
    bool regular_ = false;
    bool committed_ = false;
    std::string createdPath_; // the file this stream made, if it made one
    std::uint64_t previousSize_ = 0;
    std::uint64_t written_ = 0;
};
