#include "platform/rtl/filestream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/format.h"
#include "platform/rtl/paths.h"
#include "platform/rtl/rtlconsts.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/sysutils.h"

namespace {

[[noreturn]] void RaiseOpenError(TFileMode mode, const std::string& fileName, int errorCode)
{
    const std::string message =
        Format(mode == TFileMode::fmOpenRead ? SFOpenErrorEx : SFCreateErrorEx,
               {ExpandFileName(fileName), SysErrorMessage(errorCode)});
    if (mode == TFileMode::fmOpenRead)
        throw EFOpenError(message);
    throw EFCreateError(message);
}

// Takes the mode's lock; false, with errno set, only if it is held elsewhere:
// a file system without locks is used as it is.
bool Lock(int handle, TFileMode mode)
{
    const int operation = (mode == TFileMode::fmOpenRead ? LOCK_SH : LOCK_EX) | LOCK_NB;
    return flock(handle, operation) == 0 || errno != EWOULDBLOCK;
}

// The file a symbolic link points to, read against the link's folder; empty
// if path is no link.
std::string LinkTarget(const std::string& path)
{
    std::string target(4096, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) == target.size())
        return {};
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (target.front() != '/' && slash != std::string::npos)
        target.insert(0, path, 0, slash + 1);
    return target;
}

} // namespace

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : mode_(mode)
{
    if (mode == TFileMode::fmOpenRead)
        OpenForReading(fileName);
    else
        OpenForWriting(fileName);
    struct stat status;
    if (fstat(handle_, &status) == 0) {
        regular_ = S_ISREG(status.st_mode);
        previousSize_ = regular_ ? static_cast<std::uint64_t>(status.st_size) : 0;
    }
}

void TFileStream::OpenForReading(const std::string& fileName)
{
    handle_ = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle_ < 0)
        RaiseOpenError(mode_, fileName, errno);
    struct stat status;
    if (fstat(handle_, &status) == 0 && S_ISDIR(status.st_mode)) {
        // Linux opens a folder for reading; it is still no file to read.
        close(handle_);
        RaiseOpenError(mode_, fileName, EISDIR);
    }
    LockOrRaise(fileName);
}

void TFileStream::OpenForWriting(const std::string& fileName)
{
    // Opening without O_TRUNC proves the file writable and leaves it whole.
    std::string path = fileName;
    for (int attempt = 0;; ++attempt) {
        if (attempt > 40) // a chain of links, or a name that keeps changing
            RaiseOpenError(mode_, fileName, ELOOP);
        handle_ = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (handle_ >= 0)
            break;
        if (errno != ENOENT)
            RaiseOpenError(mode_, fileName, errno);
        handle_ = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle_ >= 0) {
            createdPath_ = path;
            break;
        }
        if (errno != EEXIST)
            RaiseOpenError(mode_, fileName, errno);
        // The name exists yet did not open: a link to a missing file, which
        // is made where the link points, so that it can be removed again.
        if (std::string target = LinkTarget(path); !target.empty())
            path = std::move(target);
    }
    LockOrRaise(fileName);
}

void TFileStream::LockOrRaise(const std::string& fileName)
{
    if (Lock(handle_, mode_))
        return;
    const int error = errno;
    close(handle_);
    handle_ = -1;
    if (!createdPath_.empty())
        unlink(createdPath_.c_str());
    RaiseOpenError(mode_, fileName, error);
}

TFileStream::~TFileStream()
{
    if (handle_ < 0)
        return;
    if (mode_ == TFileMode::fmCreate && !committed_) {
        struct stat status;
        if (!createdPath_.empty())
            unlink(createdPath_.c_str());
        else if (regular_ && fstat(handle_, &status) == 0 &&
                 static_cast<std::uint64_t>(status.st_size) != previousSize_)
            (void)ftruncate(handle_, static_cast<off_t>(previousSize_));
    }
    close(handle_);
}

void TFileStream::ReadToEnd(TByteBuffer& buffer)
{
    // One byte beyond the size seen: filling it means the file grew meanwhile.
    buffer.reserve(buffer.size() + (regular_ ? previousSize_ + 1 : 65536));
    for (;;) {
        if (buffer.size() == buffer.capacity())
            buffer.reserve(2 * buffer.capacity());
        const ssize_t count =
            read(handle_, buffer.data() + buffer.size(), buffer.capacity() - buffer.size());
        if (count == 0)
            return;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw EReadError(SReadError);
        }
        buffer.resize(buffer.size() + static_cast<std::size_t>(count));
    }
}

void TFileStream::Reserve(std::uint64_t size)
{
    if (regular_ && size > 0 && posix_fallocate(handle_, 0, static_cast<off_t>(size)) != 0)
        throw EWriteError(SWriteError);
}

void TFileStream::WriteBuffer(const char* data, std::size_t count)
{
    while (count > 0) {
        const ssize_t done = write(handle_, data, count);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            throw EWriteError(SWriteError);
        data += done;
        count -= static_cast<std::size_t>(done);
        written_ += static_cast<std::uint64_t>(done);
    }
}

void TFileStream::Commit()
{
    if (regular_ && ftruncate(handle_, static_cast<off_t>(written_)) != 0)
        throw EWriteError(SWriteError);
    committed_ = true;
    // Some file systems report a failed write only when the file is closed.
    const int handle = handle_;
    handle_ = -1;
    if (close(handle) != 0)
        throw EWriteError(SWriteError);
}
