#pragma once
// Files opened with the platform's sharing rules: a file in use elsewhere
// makes the open fail at once with a sharing violation.
//
// A stream's life is one TStage, moved on only by the steps below; a step
// from any other stage is a fault of the caller's code (std::logic_error).
//
//   sgOpen          opened: for reading, or to write, nothing written yet
//   sgWritten       wpDirect, wpReplace: Reserve or WriteBuffer has run (in
//                   place written beside first: into the hidden file)
//   sgOldTextKept   wpInPlace: the old text is copied, flushed and named, the
//                   ending held; the file itself is still untouched (Read
//                   made the copy: the file is checked again before a write)
//   sgOverwriting   wpInPlace: the file may differ from its old text
//   sgFlushed       wpReplace: FlushContent made the new file whole and
//                   durable beside the old one
//   sgPutInPlace    the name holds the new content (in place: flushed too);
//                   nothing is left to undo
//   sgFolderFlushed FlushFolder has run (or begun, for a failure to name)
//   sgBroken        a step failed: no write or Commit may follow
//
//   sgOpen        -> sgWritten, sgOldTextKept, sgOverwriting, sgFlushed,
//                    sgPutInPlace, sgBroken
//   sgWritten     -> sgFlushed, sgPutInPlace, sgBroken
//   sgOldTextKept -> sgOverwriting, sgBroken
//   sgOverwriting -> sgPutInPlace, sgBroken
//   sgFlushed     -> sgPutInPlace, sgOverwriting (the rename is refused, or
//                    the text was written beside first), sgBroken
//   sgPutInPlace  -> sgFolderFlushed, sgBroken
//   sgFolderFlushed -> sgBroken
//
// The destructor puts the old text back from sgOverwriting, removes the
// copy from sgOldTextKept (the file was never written), and removes a new
// file beside the old one that never got its name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/filestate.h"
#include "platform/rtl/tempfiles.h"
#include "platform/rtl/waiting.h"

namespace NativeFile {
struct TOpenFile;
} // namespace NativeFile

enum class TFileMode {
    fmOpenRead, // read an existing file; other readers allowed, writers denied
    fmCreate,   // replace a file's content, or make a new one; no sharing
};

enum class TStandardStream { ssInput, ssOutput };

// Opening failures raise EFOpenError or EFCreateError with the full path and
// the system's reason; a folder fails too. Nothing is made, and an existing
// file is left as it is, when the open fails.
//
// fmCreate never lets a reader of the name see anything but the old content
// or the whole new one: a regular file is written beside the old one, given
// the old file's owner, permissions and attributes, flushed to disk, given
// the mode bits that writing clears (set-user-ID, set-group-ID), and renamed
// over it by Commit, if the name still holds the file opened, as it was then
// (else the other program's file is left and EStreamError says so). Where a rename would
// change what the file is (more than one hard link, a folder that takes no
// new files, an owner that cannot be given, a file mounted over its name) the
// file is overwritten in place instead: before its first byte changes, the
// name must still lead to the file opened, as it was then, and this user be
// able to give it back the mode bits writing clears; a copy of its old text
// is written and flushed under a hidden name beside it (or in CopyFolder),
// then given its own name, the process's ending is held, and the space
// reserved; a failure puts the old text, length and mode back, and the copy
// is removed once the file is whole, new or old again. If that cannot be done
// the copy stays and the message names it. The copy is made, read and put
// back a part at a time, never held whole in memory. Files that are not regular (a
// pipe, a device, a terminal) are opened write-only and simply written.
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
    // Where it WritesInPlace, before anything is read or written: for a text
    // whose length is known only once it is all written. The text is written
    // into a hidden file beside instead, and FlushContent flushes it and
    // overwrites the file from it as any overwrite in place does (the checks
    // before the first write, the copy of the old text, the reservation, the
    // roll-back), so that Reserve need not come first. False, with nothing
    // changed, where no such file can be made there (a folder that takes no
    // new files, a file without a name).
    bool WriteBesideFirst();

    // Reading: appends everything up to the end of the file, from where
    // Read would go on. Failures raise EReadError.
    void ReadToEnd(TByteBuffer& buffer);
    // Reading: up to `count` bytes to `data`, how many (0 at the end).
    // Writing a regular file, the same from the old text of the file it
    // writes over: beside it, through its own handle, which a second reader's
    // lock would conflict with; in place, from the flushed copy of that text,
    // which the first read makes (what Reserve would). WriteBuffer may run
    // meanwhile on another thread. Failures raise EReadError.
    std::size_t Read(char* data, std::size_t count);
    // Read goes on from the start again; only where ReadsAgain.
    void ReadAgain();
    // Whether ReadAgain can be had: a regular file read, or written over.
    bool ReadsAgain() const { return identity_ != TFileIdentity{}; }
    // The size of the regular file opened, as it was then.
    std::uint64_t OpenedSize() const { return previousSize_; }
    // The file read, tied to its file as it was opened (to none where the
    // stream reads no regular file).
    TLoadedText Loaded() const { return {State(), names_}; }
    // Reading: notes `fileName` among the names of the file read if it leads
    // to that file now (as the name of the file to write, right after the
    // open), so that a stream writing over that text there expects that file.
    // Whether the name leads to that file.
    bool AlsoNamed(const std::string& fileName);

    // Writing: Reserve claims the space of the new content, so that a full
    // disk fails before anything is written; WriteBuffer writes on from the
    // start, and Commit makes the new content the file's. A stream destroyed
    // without Commit leaves the file as it was. Failures raise EWriteError.
    void Reserve(std::uint64_t size);
    void WriteBuffer(const char* data, std::size_t count);
    void Commit();

    // Commit's steps, for a caller that runs each over several files in
    // turn: FlushContent makes the new content whole and durable (in place
    // it is then the file's), PutInPlace checks the name and gives it the new
    // content, FlushFolder makes that name durable. A step calls the ones
    // before it that have not run; where it does not apply it does nothing.
    void FlushContent();
    void PutInPlace();
    void FlushFolder();
    // For such a caller: SendToDisk starts writing what has been written so
    // far to the disk without waiting, so that the flushes of several files
    // overlap; FlushedFolder names the folder FlushFolder flushes, where it
    // flushes one: one flush of it serves every file put in place there.
    void SendToDisk();
    std::string FlushedFolder() const;

    // `old` is a file as read before this stream opened it. Where this
    // stream's name led to that file (or it opened that file), what it opened
    // must be that file as it was read: else the other program's file is left
    // and EStreamError says so. Whether it writes over that file.
    bool ConfirmWritesOver(const TLoadedText& old);

private:
    enum class TPlan {
        wpNone,    // fmOpenRead: nothing is written
        wpDirect,  // not a regular file, or a standard stream: write as it comes
        wpReplace, // write beside the output and rename over it
        wpInPlace, // overwrite the output itself
    };
    enum class TStage {
        sgOpen,
        sgWritten,
        sgOldTextKept,
        sgOverwriting,
        sgFlushed,
        sgPutInPlace,
        sgFolderFlushed,
        sgBroken,
    };

    void OpenForReading(const std::string& fileName);
    void OpenForWriting(const std::string& fileName);
    void PlanReplace(const std::string& fileName, bool existing);
    [[noreturn]] void FailOpen(const std::string& fileName, int error);
    [[noreturn]] void FailWrite(int error, bool withReason = false);
    [[noreturn]] void FailNameTaken(bool existed);
    [[noreturn]] void FailMovedAside();
    void RemoveOldFile();
    void CheckStillTheFile();
    TFileState State() const { return {identity_, previousSize_, changed_}; }
    void CommitInPlace();
    void OverwriteFromTemporary();
    void DiscardTemporary();
    // `reading`: for Read, whose caller is told of a failed read as such.
    void StartInPlace(bool reading = false);
    void KeepOldText(bool reading);
    void CheckBeforeFirstWrite();
    int RollBack() noexcept;
    void EndInPlace(bool whole) noexcept;
    void CloseAll() noexcept;
    void MoveTo(TStage next);
    bool Started() const { return stage_ == TStage::sgOldTextKept || stage_ == TStage::sgOverwriting; }
    bool Flushed() const
    {
        return stage_ == TStage::sgFlushed || stage_ == TStage::sgPutInPlace || stage_ == TStage::sgFolderFlushed;
    }

    NativeFile::TOpenFile* handle_;    // the file named, or the standard stream
    NativeFile::TOpenFile* temporary_; // the new content of wpReplace
    TFileMode mode_;
    TPlan plan_;
    bool ownsHandle_ = true; // false for a standard stream
    TStage stage_ = TStage::sgOpen;
    // In place, Read (of the old text's copy) and WriteBuffer may run on two
    // threads at once: a failed write puts the old text back and drops the copy.
    TLock inPlaceUse_;
    TFileIdentity identity_;
    std::uint64_t changed_ = 0;      // the change time of the file opened
    std::uint32_t permissions_ = 0;  // its mode bits, to be given back after writing
    bool permissionsKept_ = true;    // this user can give them back
    std::string name_;               // the name opened, in full, for messages
    std::vector<std::string> names_; // fmOpenRead: the names that lead to the file
    std::string targetPath_;         // wpReplace: the file replaced, links followed
    std::string temporaryPath_;
    bool besideFirst_ = false; // WriteBesideFirst: the temporary's text goes into the file
    std::uint64_t previousSize_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t flushStarted_ = 0; // written_ when StartFlush was last called
    std::uint64_t reserved_ = 0;
    std::uint64_t readAt_ = 0;    // where Read goes on, read again or in place
    bool readAgain_ = false;      // ReadAgain has run: Read reads at readAt_
    NativeFile::TOpenFile* copy_; // wpInPlace: the copy of the old text
    std::string copyPath_;
    std::optional<TempFiles::THoldEnding> holdEnding_; // wpInPlace, from the copy until whole
};

// Whether `fileName` names something other than a regular file (a pipe, a
// device, a folder), links followed; false for a missing name.
bool NamesNonRegularFile(const std::string& fileName);
