#include "platform/rtl/filestream.h"

#include <utility>

#include "platform/rtl/filestream_native.h"
#include "platform/rtl/format.h"
#include "platform/rtl/paths.h"
#include "platform/rtl/rtlconsts.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/sysutils.h"

namespace N = NativeFile;

TFileStream::TFileStream(const std::string& fileName, TFileMode mode)
    : handle_(N::kNoHandle), temporary_(N::kNoHandle), mode_(mode), plan_(TPlan::wpRead)
{
    if (mode == TFileMode::fmOpenRead)
        OpenForReading(fileName);
    else
        OpenForWriting(fileName);
}

TFileStream::TFileStream(TStandardStream stream)
    : handle_(N::StandardHandle(stream)), temporary_(N::kNoHandle),
      mode_(stream == TStandardStream::ssInput ? TFileMode::fmOpenRead : TFileMode::fmCreate),
      plan_(stream == TStandardStream::ssInput ? TPlan::wpRead : TPlan::wpDirect), ownsHandle_(false)
{
}

TFileStream::~TFileStream()
{
    if (!committed_) {
        if (plan_ == TPlan::wpReplace)
            DiscardTemporary();
        else if (plan_ == TPlan::wpInPlace)
            RollBack();
    }
    CloseAll();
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
    }
    if (const int error = N::Lock(handle_, false))
        FailOpen(fileName, error);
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
        // A rename would split the names of the file, or has no name to use.
        if (facts.links > 1 || path.empty()) {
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
    buffer.reserve(buffer.size() + (identity_ != TFileIdentity{} ? previousSize_ + 1 : 65536));
    for (;;) {
        if (buffer.size() == buffer.capacity())
            buffer.reserve(2 * buffer.capacity());
        std::size_t done = 0;
        if (N::Read(handle_, buffer.data() + buffer.size(), buffer.capacity() - buffer.size(), done) != 0)
            throw EReadError(SReadError);
        if (done == 0)
            return;
        buffer.resize(buffer.size() + done);
    }
}

void TFileStream::KeepForRollBack(const TFileIdentity& file, std::string_view content)
{
    if (identity_ != TFileIdentity{} && file == identity_ && content.size() == previousSize_)
        previousContent_ = content;
}

void TFileStream::SaveContentForRollBack()
{
    if (plan_ != TPlan::wpInPlace || written_ > 0 || reserved_ > 0 || !previousContent_.empty() ||
        previousSize_ == 0 || targetPath_.empty())
        return;
    N::THandle reader = N::kNoHandle;
    if (N::OpenForReading(targetPath_, reader) != 0)
        return; // a file we may only write: its length is all that can be put back
    N::TFacts facts;
    if (N::Describe(reader, facts) == 0 && facts.identity == identity_) {
        savedContent_.reserve(previousSize_);
        std::size_t done = 0;
        while (savedContent_.size() < previousSize_ &&
               N::Read(reader, savedContent_.data() + savedContent_.size(),
                       previousSize_ - savedContent_.size(), done) == 0 && done > 0)
            savedContent_.resize(savedContent_.size() + done);
        if (savedContent_.size() == previousSize_)
            previousContent_ = savedContent_.view();
    }
    (void)N::Close(reader);
}

void TFileStream::FailWrite()
{
    broken_ = true;
    throw EWriteError(SWriteError);
}

void TFileStream::Reserve(std::uint64_t size)
{
    if (size == 0 || plan_ == TPlan::wpDirect)
        return;
    SaveContentForRollBack();
    const N::THandle handle = plan_ == TPlan::wpReplace ? temporary_ : handle_;
    reserved_ = size; // a failed reservation may still have grown the file
    if (N::Reserve(handle, size) != 0)
        FailWrite();
}

void TFileStream::WriteBuffer(const char* data, std::size_t count)
{
    SaveContentForRollBack();
    if (broken_)
        FailWrite();
    if (plan_ == TPlan::wpDirect) {
        if (N::Write(handle_, {data, count}) != 0)
            FailWrite();
        written_ += count;
        return;
    }
    // In pieces, each sent on to the disk while the next one is written: the
    // flush at the end then waits for little more than the last piece. Small
    // writes are sent on together once they make up a piece.
    constexpr std::size_t kPiece = std::size_t{8} << 20;
    const N::THandle handle = plan_ == TPlan::wpReplace ? temporary_ : handle_;
    while (count > 0) {
        const std::size_t piece = count < 2 * kPiece ? count : kPiece;
        if (N::Write(handle, {data, piece}) != 0)
            FailWrite();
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
    if (broken_)
        FailWrite();
    switch (plan_) {
    case TPlan::wpReplace:
        CommitReplace();
        break;
    case TPlan::wpInPlace:
        CommitInPlace();
        break;
    case TPlan::wpDirect:
    case TPlan::wpRead:
        committed_ = true;
        // Some file systems report a failed write only when the file is closed.
        if (ownsHandle_ && N::Close(std::exchange(handle_, N::kNoHandle)) != 0)
            FailWrite();
        break;
    }
}

void TFileStream::CommitReplace()
{
    if ((reserved_ > written_ && N::SetSize(temporary_, written_) != 0) || N::Flush(temporary_) != 0 ||
        N::Close(std::exchange(temporary_, N::kNoHandle)) != 0 ||
        N::Replace(temporaryPath_, targetPath_, handle_) != 0)
        FailWrite(); // the destructor removes the new file
    temporaryPath_.clear();
    committed_ = true;
    // The content is under its name; only its durability is still in doubt.
    if (N::FlushFolder(targetPath_) != 0)
        FailWrite();
}

void TFileStream::CommitInPlace()
{
    if (N::SetSize(handle_, written_) != 0 || N::Flush(handle_) != 0)
        FailWrite(); // the destructor rolls back
    committed_ = true;
    if (N::Close(std::exchange(handle_, N::kNoHandle)) != 0)
        FailWrite();
}

void TFileStream::RollBack() noexcept
{
    if (written_ == 0 && reserved_ <= previousSize_)
        return; // nothing was changed
    if (!previousContent_.empty())
        (void)N::WriteAt(handle_, 0, previousContent_);
    (void)N::SetSize(handle_, previousSize_);
    (void)N::Flush(handle_);
}
