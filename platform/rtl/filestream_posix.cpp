#include "platform/rtl/filestream_native.h"

#include <acl/libacl.h>
#include <algorithm>
#include <attr/libattr.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/syserror.h"

namespace NativeFile {

namespace {

int Fd(THandle handle) { return static_cast<int>(handle); }

// The file a symbolic link points to, read against the link's folder; empty
// if path is no link.
std::string LinkTarget(const std::string& path)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) == target.size())
        return {};
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (target.front() != '/' && slash != std::string::npos)
        target.insert(0, path, 0, slash + 1);
    return target;
}

// The name of the file open as fd that `path` reaches: `path` with the links
// of its last part followed, if that name still holds the file; else empty.
std::string OwnName(std::string path, int fd)
{
    for (int hop = 0; hop < 40; ++hop) {
        std::string target = LinkTarget(path);
        if (target.empty())
            break;
        path = std::move(target);
    }
    struct stat named, open;
    if (lstat(path.c_str(), &named) != 0 || fstat(fd, &open) != 0 || named.st_dev != open.st_dev ||
        named.st_ino != open.st_ino)
        return {};
    return path;
}

// The folder part of path with its slash, or empty for the current folder.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ---- Temporary files removed when a signal ends the process ----
//
// Only async-signal-safe work happens in the handler: the names are kept in
// fixed buffers, and a slot is marked used only once its name is complete.

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kSlots = 4;

struct TPendingFile {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX];
};
TPendingFile pending[kSlots];
struct sigaction previousActions[std::size(kEndingSignals)];
int pendingCount = 0; // changed outside the handler only

void RemovePendingAndEnd(int signal)
{
    const int savedErrno = errno;
    for (TPendingFile& file : pending)
        if (file.used) {
            unlink(file.path);
            file.used = 0;
        }
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        if (kEndingSignals[i] == signal)
            sigaction(signal, &previousActions[i], nullptr);
    errno = savedErrno;
    // Delivered once the handler returns, to the action the program had.
    raise(signal);
}

void InstallHandlers()
{
    struct sigaction action {};
    action.sa_handler = RemovePendingAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndingSignals)
        sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler != SIG_IGN) // nohup's SIGHUP stays ignored
            sigaction(kEndingSignals[i], &action, nullptr);
    }
}

void RestoreHandlers()
{
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
        sigaction(kEndingSignals[i], &previousActions[i], nullptr);
}

// Blocks the ending signals while the table changes.
class TSignalsHeld {
public:
    TSignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : kEndingSignals)
            sigaddset(&set, signal);
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~TSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

void AddPending(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return;
    TSignalsHeld held;
    for (TPendingFile& file : pending)
        if (!file.used) {
            std::memcpy(file.path, path.c_str(), path.size() + 1);
            file.used = 1;
            if (pendingCount++ == 0)
                InstallHandlers();
            return;
        }
}

void DropPending(const std::string& path)
{
    TSignalsHeld held;
    for (TPendingFile& file : pending)
        if (file.used && path == file.path) {
            file.used = 0;
            if (--pendingCount == 0)
                RestoreHandlers();
            return;
        }
}

std::string RandomSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[8] = {};
    if (getrandom(bytes, sizeof bytes, 0) != sizeof bytes) {
        const auto seed = static_cast<unsigned long>(getpid()) ^ static_cast<unsigned long>(clock());
        std::memcpy(bytes, &seed, std::min(sizeof seed, sizeof bytes));
    }
    std::string suffix;
    for (unsigned char byte : bytes)
        suffix += kLetters[byte % (sizeof kLetters - 1)];
    return suffix;
}

// Calls `write(rest, doneSoFar)` until all of data is written.
template <class WriteCall>
int WriteAll(std::string_view data, WriteCall&& write)
{
    std::uint64_t done = 0;
    while (done < data.size()) {
        const ssize_t count = write(data.substr(done), done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            return EIO;
        done += static_cast<std::uint64_t>(count);
    }
    return 0;
}

} // namespace

THandle StandardHandle(TStandardStream stream)
{
    return stream == TStandardStream::ssInput ? STDIN_FILENO : STDOUT_FILENO;
}

int OpenForReading(const std::string& fileName, THandle& handle)
{
    const int fd = open(fileName.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        // Linux opens a folder for reading; it is still no file to read.
        close(fd);
        return EISDIR;
    }
    handle = fd;
    return 0;
}

int OpenForWriting(const std::string& fileName, THandle& handle, std::string& path)
{
    if (fileName.empty())
        return ENOENT;
    path = fileName;
    // A chain of links, or a name that keeps changing, ends with ELOOP.
    for (int hop = 0; hop < 40; ++hop) {
        // Write-only: a pipe's reader that goes away is then noticed.
        const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            handle = fd;
            path = OwnName(path, fd);
            return 0;
        }
        if (errno != ENOENT)
            return errno;
        std::string target = LinkTarget(path);
        if (target.empty()) // no link: a missing file is made here
            return 0;
        path = std::move(target); // a dangling link: the file is made where it points
    }
    return ELOOP;
}

int Describe(THandle handle, TFacts& facts)
{
    struct stat status;
    if (fstat(Fd(handle), &status) != 0)
        return errno;
    facts.regular = S_ISREG(status.st_mode);
    facts.size = static_cast<std::uint64_t>(status.st_size);
    facts.links = status.st_nlink;
    facts.identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return 0;
}

int Lock(THandle handle, bool exclusive)
{
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (flock(Fd(handle), operation) != 0) {
        if (errno == EWOULDBLOCK)
            return kErrorSharingViolation;
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int CreateTemporary(const std::string& beside, bool forCopy, THandle& handle, std::string& path)
{
    const std::string folder = FolderOf(beside);
    // Hidden, and named after the file it stands in for; short enough for
    // any file system's limit on a name.
    const std::string stem = "." + beside.substr(folder.size(), 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + stem + RandomSuffix();
        TSignalsHeld held; // no ending between making the name and noting it
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            forCopy ? 0600 : 0666);
        if (fd >= 0) {
            AddPending(path);
            handle = fd;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

bool RefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

int CopyOwner(THandle from, THandle to)
{
    struct stat status;
    if (fstat(Fd(from), &status) != 0 || fchown(Fd(to), status.st_uid, status.st_gid) != 0)
        return errno;
    return 0;
}

int CopyAttributes(const std::string& fromPath, THandle from, const std::string& toPath, THandle to)
{
    // Both report what failed through errno; null contexts print nothing.
    if (perm_copy_fd(fromPath.c_str(), Fd(from), toPath.c_str(), Fd(to), nullptr) != 0 ||
        attr_copy_fd(fromPath.c_str(), Fd(from), toPath.c_str(), Fd(to), nullptr, nullptr) != 0)
        return errno ? errno : EPERM;
    return 0;
}

int Replace(const std::string& from, const std::string& to, THandle&)
{
    if (rename(from.c_str(), to.c_str()) != 0)
        return errno;
    DropPending(from);
    return 0;
}

int FlushFolder(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) // a folder we may not read: its names are flushed with the file system
        return 0;
    const int result = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    close(fd);
    return result;
}

int Remove(const std::string& path)
{
    const int result = unlink(path.c_str()) == 0 ? 0 : errno;
    DropPending(path);
    return result;
}

int Reserve(THandle handle, std::uint64_t size)
{
    int result;
    while ((result = posix_fallocate(Fd(handle), 0, static_cast<off_t>(size))) == EINTR) {
    }
    return result;
}

int Read(THandle handle, char* data, std::size_t count, std::size_t& done)
{
    for (;;) {
        const ssize_t result = read(Fd(handle), data, count);
        if (result >= 0) {
            done = static_cast<std::size_t>(result);
            return 0;
        }
        if (errno != EINTR)
            return errno;
    }
}

int Write(THandle handle, std::string_view data)
{
    return WriteAll(data, [&](std::string_view rest, std::uint64_t) {
        return write(Fd(handle), rest.data(), rest.size());
    });
}

int WriteAt(THandle handle, std::uint64_t offset, std::string_view data)
{
    return WriteAll(data, [&](std::string_view rest, std::uint64_t done) {
        return pwrite(Fd(handle), rest.data(), rest.size(), static_cast<off_t>(offset + done));
    });
}

int SetSize(THandle handle, std::uint64_t size)
{
    return ftruncate(Fd(handle), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

void StartFlush(THandle handle, std::uint64_t offset, std::uint64_t size)
{
    (void)sync_file_range(Fd(handle), static_cast<off_t>(offset), static_cast<off_t>(size),
                          SYNC_FILE_RANGE_WRITE);
}

int Flush(THandle handle)
{
    return fsync(Fd(handle)) == 0 ? 0 : errno;
}

int Close(THandle handle)
{
    return close(Fd(handle)) == 0 ? 0 : errno;
}

} // namespace NativeFile
