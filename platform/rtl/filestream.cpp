#include "platform/rtl/filestream.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/rtl/filestream_native.h"
#include "platform/rtl/format.h"
#include "platform/rtl/paths.h"
#include "platform/rtl/rtlconsts.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/sysutils.h"

namespace N = NativeFile;

namespace {

TFileState StateOf(const N::TFacts& facts) { return {facts.identity, facts.size, facts.changed}; }

} // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
    : handle_(N::kNoHandle), temporary_(N::kNoHandle), mode_(mode), plan_(TPlan::wpNone),
      name_(ExpandFileName(fileName)), copy_(N::kNoHandle)
{
    if (mode == TFileMode::fmOpenRead)
        OpenForReading(fileName);
    else
        OpenForWriting(fileName);
}

TFileStream::TFileStream(TStandardStream stream)
    : handle_(N::StandardHandle(stream)), temporary_(N::kNoHandle),
      mode_(stream == TStandardStream::ssInput ? TFileMode::fmOpenRead : TFileMode::fmCreate),
      plan_(stream == TStandardStream::ssInput ? TPlan::wpNone : TPlan::wpDirect), ownsHandle_(false),
      copy_(N::kNoHandle)
{}

TFileStream::~TFileStream()
{
    // Only a file that was written to needs its old text back: put back over
    // an untouched one, it would undo what another program saved meanwhile.
    if (stage_ == TStage::sgOverwriting)
        EndInPlace(RollBack() == 0);
    else if (stage_ == TStage::sgOldTextKept)
        EndInPlace(true);
    if (stage_ != TStage::sgPutInPlace && stage_ != TStage::sgFolderFlushed)
        DiscardTemporary();
    CloseAll();
}

namespace {

constexpr unsigned Bit(int stage) { return 1u << stage; }

} // namespace

void TFileStream::MoveTo(TStage next)
{
    enum { kOpen, kWritten, kOldTextKept, kOverwriting, kFlushed, kPutInPlace, kFolderFlushed, kBroken };
    static_assert(static_cast<int>(TStage::sgBroken) == kBroken);
    // Where each stage may go on to, besides sgBroken, which any may.
    static constexpr unsigned kNext[] = {
        Bit(kWritten) | Bit(kOldTextKept) | Bit(kOverwriting) | Bit(kFlushed) | Bit(kPutInPlace), // sgOpen
        Bit(kFlushed) | Bit(kPutInPlace),                                                         // sgWritten
        Bit(kOverwriting),                                                                        // sgOldTextKept
        Bit(kPutInPlace),                                                                         // sgOverwriting
        Bit(kPutInPlace) | Bit(kOverwriting),                                                     // sgFlushed
        Bit(kFolderFlushed),                                                                      // sgPutInPlace
        0,                                                                                        // sgFolderFlushed
        0,                                                                                        // sgBroken
    };
    static constexpr const char* kNames[] = {"open",    "written",      "old text kept",  "overwriting",
                                             "flushed", "put in place", "folder flushed", "broken"};
    const int from = static_cast<int>(stage_), to = static_cast<int>(next);
    if (next != TStage::sgBroken && (kNext[from] & Bit(to)) == 0)
        throw std::logic_error(std::string("TFileStream: no step from ") + kNames[from] + " to " + kNames[to] + ": " +
                               name_);
    stage_ = next;
}

bool NamesNonRegularFile(const std::string& fileName)
{
    N::TFacts facts;
    return N::DescribeName(fileName, facts) == 0 && !facts.regular;
}

void TFileStream::FailOpen(const std::string& fileName, int error)
{
    CloseAll();
    const bool reading = mode_ == TFileMode::fmOpenRead;
    const std::string message = Format(reading ? SFOpenErrorEx : SFCreateErrorEx,
                                       {ExpandFileName(fileName), SysErrorMessage(error)});
    if (reading)
        throw EFOpenError(message);
    throw EFCreateError(message);
}

void TFileStream::OpenForReading(const std::string& fileName)
{
    if (const int error = N::OpenForReading(fileName, handle_))
        FailOpen(fileName, error);
    N::TFacts facts;
    if (const int error = N::Describe(handle_, facts))
        FailOpen(fileName, error);
    if (facts.regular) {
        identity_ = facts.identity;
        previousSize_ = facts.size;
        changed_ = facts.changed;
        names_ = {name_};
    }
    if (const int error = N::Lock(handle_, false))
        FailOpen(fileName, error);
}

bool TFileStream::AlsoNamed(const std::string& fileName)
{
    if (identity_ == TFileIdentity{})
        return false;
    const std::string full = ExpandFileName(fileName);
    if (std::find(names_.begin(), names_.end(), full) != names_.end())
        return true;
    N::TFacts facts;
    if (N::DescribeName(fileName, facts) != 0 || facts.identity != identity_)
        return false;
    names_.push_back(full);
    return true;
}

void TFileStream::OpenForWriting(const std::string& fileName)
{
    std::string path;
    if (const int error = N::OpenForWriting(fileName, handle_, path))
        FailOpen(fileName, error);
    const bool existing = handle_ != N::kNoHandle;
    targetPath_ = path;
    if (existing) {
        N::TFacts facts;
        if (const int error = N::Describe(handle_, facts))
            FailOpen(fileName, error);
        if (!facts.regular) { // a pipe or a device has no content to keep
            plan_ = TPlan::wpDirect;
            return;
        }
        // Held until the new content has its name: nobody else writes the
        // file meanwhile, and one in use elsewhere is refused before anything
        // is made.
        if (const int error = N::Lock(handle_, true))
            FailOpen(fileName, error);
        identity_ = facts.identity;
        previousSize_ = facts.size;
        changed_ = facts.changed;
        permissions_ = facts.permissions;
        permissionsKept_ = facts.permissionsKept;
        // A rename would split the names of the file, has no name to use, or
        // cannot replace a file mounted over its name.
        if (facts.links > 1 || path.empty() || facts.mountRoot) {
            plan_ = TPlan::wpInPlace;
            return;
        }
    }
    PlanReplace(fileName, existing);
}

void TFileStream::PlanReplace(const std::string& fileName, bool existing)
{
    if (const int error = N::CreateTemporary(targetPath_, existing, temporary_, temporaryPath_)) {
        if (!existing || !N::RefusesNewFiles(error))
            FailOpen(fileName, error);
        plan_ = TPlan::wpInPlace; // a writable file in a folder closed to us
        return;
    }
    plan_ = TPlan::wpReplace;
    if (existing && (N::CopyOwner(handle_, temporary_) != 0 ||
                     N::CopyAttributes(targetPath_, handle_, temporaryPath_, temporary_) != 0)) {
        // The new file could not be what the old one is: keep the old one.
        DiscardTemporary();
        plan_ = TPlan::wpInPlace;
    }
}

bool TFileStream::WriteBesideFirst()
{
    if (plan_ != TPlan::wpInPlace || stage_ != TStage::sgOpen)
        throw std::logic_error("TFileStream: written beside first only before an overwrite in place starts: " + name_);
    if (targetPath_.empty())
        return false;
    // Private: it holds the new text of a file that may be.
    if (N::CreateTemporary(targetPath_, true, temporary_, temporaryPath_) != 0) {
        temporary_ = N::kNoHandle;
        temporaryPath_.clear();
        return false;
    }
    plan_ = TPlan::wpReplace;
    besideFirst_ = true;
    return true;
}

void TFileStream::DiscardTemporary()
{
    if (temporary_ != N::kNoHandle)
        (void)N::Close(temporary_);
    temporary_ = N::kNoHandle;
    if (!temporaryPath_.empty())
        (void)N::Remove(temporaryPath_);
    temporaryPath_.clear();
}

void TFileStream::CloseAll() noexcept
{
    if (temporary_ != N::kNoHandle)
        (void)N::Close(temporary_);
    if (handle_ != N::kNoHandle && ownsHandle_)
        (void)N::Close(handle_);
    temporary_ = handle_ = N::kNoHandle;
}

void TFileStream::ReadToEnd(TByteBuffer& buffer)
{
    // One byte beyond the size seen: filling it means the file grew meanwhile.
    // A file larger than memory can hold is not read short.
    if (identity_ != TFileIdentity{} && previousSize_ >= SIZE_MAX - buffer.size())
        throw std::bad_alloc();
    buffer.reserve(buffer.size() + (identity_ != TFileIdentity{} ? previousSize_ + 1 : 65536));
    for (;;) {
        if (buffer.size() == buffer.capacity()) {
            if (buffer.capacity() > SIZE_MAX / 2)
                throw std::bad_alloc();
            buffer.reserve(2 * buffer.capacity());
        }
        const std::size_t done = Read(buffer.data() + buffer.size(), buffer.capacity() - buffer.size());
        if (done == 0)
            return;
        buffer.resize(buffer.size() + done);
    }
}

std::size_t TFileStream::Read(char* data, std::size_t count)
{
    std::size_t done = 0;
    if (plan_ == TPlan::wpInPlace) {
        const std::lock_guard hold(inPlaceUse_);
        // A write that failed (on another thread) put the old text back and
        // removed the copy: nothing is left to read, and the write's failure
        // is the one its caller is told of.
        if (stage_ == TStage::sgBroken)
            return 0;
        StartInPlace(true); // the copy read is whole and flushed first
        if (copy_ == N::kNoHandle)
            return 0; // the old text is empty
        if (N::ReadAt(copy_, readAt_, data, count, done) != 0)
            throw EReadError(SReadError);
    } else if (readAgain_) {
        if (N::ReadAt(handle_, readAt_, data, count, done) != 0)
            throw EReadError(SReadError);
    } else if (N::Read(handle_, data, count, done) != 0) {
        throw EReadError(SReadError);
    }
    readAt_ += done;
    return done;
}

void TFileStream::ReadAgain()
{
    if (!ReadsAgain())
        throw EReadError(SReadError);
    readAgain_ = plan_ != TPlan::wpInPlace; // in place Read reads the copy at readAt_
    readAt_ = 0;
}

bool TFileStream::ConfirmWritesOver(const TLoadedText& old)
{
    if (old.file.identity == TFileIdentity{})
        return false;
    const bool named = std::find(old.names.begin(), old.names.end(), name_) != old.names.end();
    if (!named && old.file.identity != identity_)
        return false;
    // The text is that file's as it was read: written into another file, or
    // over a change made since, it would undo that program's save.
    if (State() != old.file)
        FailNameTaken(true);
    return true;
}

void TFileStream::FailWrite(int error, bool withReason)
{
    const bool overwriting = stage_ == TStage::sgOverwriting;
    MoveTo(TStage::sgBroken);
    std::string message = SWriteError;
    if (error != 0 && (withReason || N::kWriteErrorsGiveReason))
        message += ". " + SysErrorMessage(error);
    if (overwriting) {
        const bool restored = RollBack() == 0;
        if (!restored && !copyPath_.empty())
            message = Format(SOldTextKept, {message, ExpandFileName(copyPath_)});
        EndInPlace(restored);
    }
    throw EWriteError(message);
}

void TFileStream::FailNameTaken(bool existed)
{
    const std::string message = Format(existed ? SReplacedMeanwhile : SMadeMeanwhile, {name_});
    DiscardTemporary();
    MoveTo(TStage::sgBroken);
    throw EStreamError(message);
}

// The other program's file is under the temporary name, the new text under
// the file's: neither is removed, both are named.
void TFileStream::FailMovedAside()
{
    const std::string message = Format(SReplacedMovedAside, {name_, ExpandFileName(temporaryPath_)});
    temporaryPath_.clear();
    MoveTo(TStage::sgBroken);
    throw EStreamError(message);
}

void TFileStream::Reserve(std::uint64_t size)
{
    if (size == 0 || plan_ == TPlan::wpDirect)
        return;
    if (stage_ == TStage::sgBroken)
        FailWrite(0);
    if (Flushed())
        MoveTo(TStage::sgWritten); // refused: the content is done
    StartInPlace();
    if (plan_ == TPlan::wpReplace && stage_ != TStage::sgWritten)
        MoveTo(TStage::sgWritten);
    const N::THandle handle = plan_ == TPlan::wpReplace ? temporary_ : handle_;
    reserved_ = size; // a failed reservation may still have grown the file
    if (const int error = N::Reserve(handle, size))
        FailWrite(error);
}

void TFileStream::WriteBuffer(const char* data, std::size_t count)
{
    std::unique_lock<TLock> hold;
    if (plan_ == TPlan::wpInPlace)
        hold = std::unique_lock(inPlaceUse_);
    if (stage_ == TStage::sgBroken)
        FailWrite(0);
    if (Flushed())
        MoveTo(TStage::sgWritten); // refused: the content is done
    if (plan_ != TPlan::wpInPlace && stage_ != TStage::sgWritten)
        MoveTo(TStage::sgWritten);
    if (plan_ == TPlan::wpDirect) {
        if (const int error = N::Write(handle_, {data, count}))
            FailWrite(error);
        written_ += count;
        return;
    }
    StartInPlace();
    // In pieces, each sent on to the disk while the next one is written: the
    // flush at the end then waits for little more than the last piece. Small
    // writes are sent on together once they make up a piece. In place each
    // goes where it belongs, whatever reading the old text did to the position.
    constexpr std::size_t kPiece = std::size_t{8} << 20;
    const N::THandle handle = plan_ == TPlan::wpReplace ? temporary_ : handle_;
    while (count > 0) {
        const std::size_t piece = count < 2 * kPiece ? count : kPiece;
        const std::string_view bytes(data, piece);
        if (const int error = plan_ == TPlan::wpReplace ? N::Write(handle, bytes) : N::WriteAt(handle, written_, bytes))
            FailWrite(error);
        written_ += piece;
        data += piece;
        count -= piece;
        if (written_ - flushStarted_ >= kPiece) {
            N::StartFlush(handle, flushStarted_, written_ - flushStarted_);
            flushStarted_ = written_;
        }
    }
}

void TFileStream::Commit()
{
    FlushContent();
    PutInPlace();
    FlushFolder();
}

void TFileStream::FlushContent()
{
    if (stage_ == TStage::sgBroken)
        FailWrite(0);
    if (Flushed())
        return;
    switch (plan_) {
    case TPlan::wpReplace: {
        int error = reserved_ > written_ ? N::SetSize(temporary_, written_) : 0;
        if (error == 0)
            error = N::Flush(temporary_);
        // Only once the content is on the disk: writing clears the set-id bits.
        // A text written beside first only passes through on its way.
        if (error == 0 && identity_ != TFileIdentity{} && !besideFirst_)
            error = N::RestorePermissions(temporary_, permissions_);
        if (error == 0)
            error = N::Close(std::exchange(temporary_, N::kNoHandle));
        if (error != 0)
            FailWrite(error); // the destructor removes the new file
        MoveTo(TStage::sgFlushed);
        if (besideFirst_)
            OverwriteFromTemporary();
        break;
    }
    case TPlan::wpInPlace:
        CommitInPlace();
        break;
    case TPlan::wpDirect:
    case TPlan::wpNone:
        // Some file systems report a failed write only when the file is closed.
        if (ownsHandle_)
            if (const int error = N::Close(std::exchange(handle_, N::kNoHandle)))
                FailWrite(error);
        MoveTo(TStage::sgPutInPlace);
        break;
    }
}

void TFileStream::PutInPlace()
{
    FlushContent();
    if (plan_ != TPlan::wpReplace || stage_ != TStage::sgFlushed)
        return;
    bool oldLeft = false;
    const int error = N::Replace(temporaryPath_, targetPath_, handle_, State(), oldLeft);
    if (error == N::kNameTaken)
        FailNameTaken(identity_ != TFileIdentity{});
    if (error == N::kNameTakenMovedAside)
        FailMovedAside();
    if (N::RefusesRename(error) && identity_ != TFileIdentity{} && handle_ != N::kNoHandle) {
        OverwriteFromTemporary();
        return;
    }
    if (error != 0)
        FailWrite(error, true); // no other way remains: the reason is the user's to see
    MoveTo(TStage::sgPutInPlace);
    if (oldLeft)
        RemoveOldFile();
    temporaryPath_.clear();
}

// The old file is under the temporary name: the new text has the file's.
void TFileStream::RemoveOldFile()
{
    const int error = N::Remove(temporaryPath_);
    if (error == 0)
        return;
    const std::string message = Format(SOldFileLeft, {ExpandFileName(temporaryPath_), SysErrorMessage(error)});
    temporaryPath_.clear();
    // The new name is made durable all the same (a failure there is the
    // one told: the new text may not outlast a crash).
    FlushFolder();
    MoveTo(TStage::sgBroken);
    throw EWriteError(message);
}

void TFileStream::SendToDisk()
{
    if (plan_ != TPlan::wpReplace || (stage_ != TStage::sgOpen && stage_ != TStage::sgWritten) ||
        written_ == flushStarted_)
        return;
    N::StartFlush(temporary_, flushStarted_, written_ - flushStarted_);
    flushStarted_ = written_;
}

std::string TFileStream::FlushedFolder() const
{
    if (plan_ != TPlan::wpReplace)
        return {};
    // A name without a folder is in the working one, which FlushFolder flushes
    // then: empty would read as no folder to flush, and group it with those.
    const std::size_t end = targetPath_.find_last_of(PathSeparators);
    return end == std::string::npos ? std::string("./") : targetPath_.substr(0, end + 1);
}

void TFileStream::FlushFolder()
{
    PutInPlace();
    if (stage_ == TStage::sgFolderFlushed)
        return;
    MoveTo(TStage::sgFolderFlushed);
    if (plan_ != TPlan::wpReplace)
        return;
    // The content is under its name; only its durability is still in doubt.
    if (const int error = N::FlushFolder(targetPath_))
        FailWrite(error, true);
}

void TFileStream::CommitInPlace()
{
    StartInPlace(); // an empty new text changes the file too
    int error = N::SetSize(handle_, written_);
    if (error == 0)
        error = N::Flush(handle_);
    if (error == 0)
        error = N::RestorePermissions(handle_, permissions_);
    if (error != 0)
        FailWrite(error); // rolls back
    MoveTo(TStage::sgPutInPlace);
    EndInPlace(true);
    // The new text is whole and on the disk: what the close says changes nothing.
    (void)N::Close(std::exchange(handle_, N::kNoHandle));
}

// ---- In place ----

namespace {

// Copies `size` bytes from the start of `from` to the start of `to`; where
// it fails, `readFailed` tells whether reading did.
int CopyBytes(N::THandle from, N::THandle to, std::uint64_t size, bool* readFailed = nullptr) noexcept
{
    if (readFailed)
        *readFailed = false;
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::unique_ptr<char[]> block(new (std::nothrow) char[kBlock]);
    if (!block)
        return N::kOutOfMemory;
    for (std::uint64_t at = 0; at < size;) {
        const std::size_t wanted = size - at < kBlock ? static_cast<std::size_t>(size - at) : kBlock;
        std::size_t done = 0;
        const int error = N::ReadAt(from, at, block.get(), wanted, done);
        if (error != 0 || done == 0) {
            if (readFailed)
                *readFailed = true;
            return error != 0 ? error : N::kShortFile; // shorter than it was: something else changed it
        }
        if (const int error = N::WriteAt(to, at, {block.get(), done}))
            return error;
        at += done;
    }
    return 0;
}

} // namespace

// The name cannot be renamed over after all, or the text was written beside
// first: the new text, flushed in the hidden file, goes into the file itself
// as any overwrite in place does, its space reserved before.
void TFileStream::OverwriteFromTemporary()
{
    N::THandle reader = N::kNoHandle;
    if (const int error = N::OpenForReading(temporaryPath_, reader))
        FailWrite(error, true);
    plan_ = TPlan::wpInPlace;
    const std::uint64_t size = written_;
    written_ = 0;
    try {
        StartInPlace(); // refused if the name no longer leads to the file
    } catch (...) {
        (void)N::Close(reader);
        throw;
    }
    reserved_ = size; // a failed reservation may still have grown the file
    int error = size > 0 ? N::Reserve(handle_, size) : 0;
    if (error == 0)
        error = CopyBytes(reader, handle_, size);
    (void)N::Close(reader);
    DiscardTemporary();
    written_ = size;
    if (error != 0)
        FailWrite(error); // rolls back
    CommitInPlace();
}

void TFileStream::StartInPlace(bool reading)
{
    if (plan_ != TPlan::wpInPlace)
        return;
    if (Started()) {
        if (!reading && stage_ == TStage::sgOldTextKept) {
            CheckBeforeFirstWrite();
            MoveTo(TStage::sgOverwriting);
        }
        return;
    }
    if (stage_ == TStage::sgBroken && !reading)
        FailWrite(0);
    CheckStillTheFile();
    if (!permissionsKept_) {
        MoveTo(TStage::sgBroken);
        throw EWriteError(SPermissionsNotKept);
    }
    if (previousSize_ > 0) {
        KeepOldText(reading);
        // The copy took time: a write of another program meanwhile would
        // be written over.
        if (!reading)
            CheckBeforeFirstWrite();
    }
    holdEnding_.emplace();
    // From here on the copy stays, should the process end unforeseen.
    if (!copyPath_.empty())
        TempFiles::Drop(copyPath_);
    MoveTo(reading ? TStage::sgOldTextKept : TStage::sgOverwriting);
}

// Once the copy is made, or read to count the new text, which may take
// long: the file must still be as it was opened before its first byte
// changes. Nothing is put back if not.
void TFileStream::CheckBeforeFirstWrite()
{
    try {
        CheckStillTheFile(); // a failure here has nothing to put back
    } catch (...) {
        MoveTo(TStage::sgBroken);
        EndInPlace(true);
        throw;
    }
}

// Before the first byte changes: the name still leads to the file opened,
// which holds what it held then.
void TFileStream::CheckStillTheFile()
{
    N::TFacts open, named;
    if (const int error = N::Describe(handle_, open))
        FailWrite(error);
    if (StateOf(open) != State() || N::DescribeName(name_, named) != 0 || named.identity != identity_)
        FailNameTaken(true);
}

void TFileStream::KeepOldText(bool reading)
{
    // Beside the file, where its folder takes a new file; else in the user's folder.
    std::string beside = targetPath_;
    int error = 0;
    if (!beside.empty())
        error = N::CreateOldTextCopy(beside, copy_, copyPath_);
    if (beside.empty() || (error != 0 && N::RefusesNewFiles(error))) {
        std::string folder;
        error = N::CopyFolder(folder);
        beside = folder + name_.substr(name_.find_last_of(PathSeparators) + 1);
        if (error == 0)
            error = N::CreateOldTextCopy(beside, copy_, copyPath_);
    }
    bool readFailed = false;
    if (error == 0)
        error = CopyBytes(handle_, copy_, previousSize_, &readFailed);
    if (error == 0)
        error = N::Flush(copy_);
    // Named once whole: a copy under that name is never a part of the text.
    if (error == 0)
        error = N::NameOldTextCopy(beside, copyPath_);
    if (error == 0)
        error = N::FlushFolder(copyPath_);
    if (error != 0) {
        EndInPlace(true); // nothing was touched
        // Told as any failed read of the text the caller reads is.
        if (readFailed && reading) {
            MoveTo(TStage::sgBroken);
            throw EReadError(SReadError);
        }
        FailWrite(error);
    }
}

int TFileStream::RollBack() noexcept
{
    int error = 0;
    if (previousSize_ > 0)
        error = CopyBytes(copy_, handle_, previousSize_);
    if (error == 0)
        error = N::SetSize(handle_, previousSize_);
    if (error == 0)
        error = N::Flush(handle_);
    if (error == 0)
        error = N::RestorePermissions(handle_, permissions_);
    return error;
}

// The file is whole (new, or old again): the copy goes. Else it stays, named
// in the message. Either way an ending held meanwhile may now end the process.
void TFileStream::EndInPlace(bool whole) noexcept
{
    if (copy_ != N::kNoHandle)
        (void)N::Close(std::exchange(copy_, N::kNoHandle));
    if (!copyPath_.empty()) {
        if (whole) {
            (void)N::Remove(copyPath_);
            copyPath_.clear();
        } else {
            TempFiles::Drop(copyPath_);
        }
    }
    holdEnding_.reset();
}
