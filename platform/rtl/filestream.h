#pragma once
// Files opened with the platform's sharing rules: a file in use elsewhere
// makes the open fail at once with a sharing violation.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/bytebuffer.h"

enum class TFileMode {
    fmOpenRead, // read an existing file; other readers allowed, writers denied
    fmCreate,   // replace a file's content, or make a new one; no sharing
};

enum class TStandardStream { ssInput, ssOutput };

// What tells one file from another, whatever name it is reached by.
struct TFileIdentity {
    std::uint64_t volume = 0, file = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// Opening failures raise EFOpenError or EFCreateError with the full path and
// the system's reason; a folder fails too. Nothing is made, and an existing
// file is left as it is, when the open fails.
//
// fmCreate never lets a reader of the name see anything but the old content
// or the whole new one: a regular file is written beside the old one, flushed
// to disk, given the old file's owner, permissions and attributes, and renamed
// over it by Commit. Where a rename would change what the file is (more than
// one hard link, a folder that takes no new files, an owner that cannot be
// given) the file is overwritten in place instead: the space is reserved
// first, and a failure puts the old bytes back (those KeepForRollBack gave, or
// read before the first change where the file can be read) and the old length. Files that are not regular (a pipe, a device,
// a terminal) are opened write-only and simply written.
class TFileStream {
public:
    TFileStream(const std::string& fileName, TFileMode mode);
    // The process's standard input or output, read or written as it is.
    explicit TFileStream(TStandardStream stream);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // The open file's identity; all zero for a file that is not regular.
    TFileIdentity Identity() const { return identity_; }
    // fmCreate overwrites the file itself: Reserve must come first.
    bool WritesInPlace() const { return plan_ == TPlan::wpInPlace; }

    // Reading (fmOpenRead): appends everything up to the end of the file.
    // Failures raise EReadError.
    void ReadToEnd(TByteBuffer& buffer);

    // Writing: Reserve claims the space of the new content, so that a full
    // disk fails before anything is written; WriteBuffer writes on from the
    // start, and Commit makes the new content the file's. A stream destroyed
    // without Commit leaves the file as it was. Failures raise EWriteError.
    void Reserve(std::uint64_t size);
    void WriteBuffer(const char* data, std::size_t count);
    void Commit();

    // `content` is what `file` holds now (as read before this stream opened
    // it): if that is this stream's file and it is written in place, a failed
    // write puts it back. It must stay valid while the stream is open.
    void KeepForRollBack(const TFileIdentity& file, std::string_view content);

private:
    enum class TPlan {
        wpRead,     // fmOpenRead
        wpDirect,   // not a regular file, or a standard stream: write as it comes
        wpReplace,  // write beside the output and rename over it
        wpInPlace,  // overwrite the output itself
    };

    void OpenForReading(const std::string& fileName);
    void OpenForWriting(const std::string& fileName);
    void PlanReplace(const std::string& fileName, bool existing);
    [[noreturn]] void FailOpen(const std::string& fileName, int error);
    [[noreturn]] void FailWrite();
    void CommitReplace();
    void CommitInPlace();
    void DiscardTemporary();
    void SaveContentForRollBack();
    void RollBack() noexcept;
    void CloseAll() noexcept;

    std::intptr_t handle_;      // the file named, or the standard stream
    std::intptr_t temporary_;   // the new content of wpReplace
    TFileMode mode_;
    TPlan plan_;
    bool ownsHandle_ = true;    // false for a standard stream
    bool committed_ = false;
    bool broken_ = false;       // a write failed: Commit must not follow
    TFileIdentity identity_;
    std::string targetPath_;    // wpReplace: the file replaced, links followed
    std::string temporaryPath_;
    std::uint64_t previousSize_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t flushStarted_ = 0; // written_ when StartFlush was last called
    std::uint64_t reserved_ = 0;
    std::string_view previousContent_; // wpInPlace: the old bytes, when known
    TByteBuffer savedContent_;         // read for it where they were not given
};
