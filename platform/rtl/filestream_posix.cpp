#include "platform/rtl/filestream_native.h"

#include <acl/libacl.h>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <attr/libattr.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/syserror.h"
#include "platform/rtl/tempfiles.h"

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
template <class WriteCall> int WriteAll(std::string_view data, WriteCall&& write)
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

TFileIdentity IdentityOf(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

TFacts FactsOf(const struct stat& status)
{
    TFacts facts;
    facts.regular = S_ISREG(status.st_mode);
    facts.size = static_cast<std::uint64_t>(status.st_size);
    facts.links = status.st_nlink;
    facts.identity = IdentityOf(status);
    return facts;
}

bool SameFile(int fd, const std::string& path)
{
    struct stat named, open;
    return stat(path.c_str(), &named) == 0 && fstat(fd, &open) == 0 && IdentityOf(named) == IdentityOf(open);
}

// The first `keep` bytes of `name`, not cut inside a UTF-8 sequence.
std::string Start(const std::string& name, std::size_t keep)
{
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.substr(0, keep);
}

// Makes a new file "." + the start of the name of `beside` + tail(attempt)
// in the folder of `beside`, noted in TempFiles. Where that name is too long
// the start is cut until the whole is no longer than the name of `beside`.
template <class Tail>
int CreateHidden(const std::string& beside, mode_t mode, Tail&& tail, THandle& handle, std::string& path)
{
    const std::string folder = FolderOf(beside), name = beside.substr(folder.size());
    std::size_t keep = std::min<std::size_t>(name.size(), 200);
    for (int attempt = 0; attempt < 100;) {
        const std::string end = tail(attempt);
        path = folder + "." + Start(name, keep) + end;
        const TempFiles::THoldEnding held; // no ending between making the name and noting it
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            TempFiles::Add(path);
            handle = fd;
            return 0;
        }
        if (errno == ENAMETOOLONG && keep > 0) {
            const std::size_t fits = name.size() > 1 + end.size() ? name.size() - 1 - end.size() : 0;
            keep = std::min(keep - 1, fits);
            continue;
        }
        if (errno != EEXIST)
            return errno;
        ++attempt;
    }
    return EEXIST;
}

// Makes `folder` and the folders above it that are missing, for this user only.
int MakeFolders(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

} // namespace

const bool kWriteErrorsGiveReason = false; // "Stream write error." as it always was
const int kOutOfMemory = ENOMEM, kShortFile = EIO;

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
        int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            // A regular file for reading too, where it may be read: its old
            // text can then be kept, and a reservation needs no write-only
            // emulation.
            struct stat status;
            if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
                const int both = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
                if (both >= 0 && SameFile(both, path) && SameFile(fd, path)) {
                    close(fd);
                    fd = both;
                } else if (both >= 0) {
                    close(both);
                }
            }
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
    facts = FactsOf(status);
    struct statx extended;
    if (statx(Fd(handle), "", AT_EMPTY_PATH, STATX_BASIC_STATS, &extended) == 0 &&
        (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        facts.mountRoot = (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return 0;
}

int DescribeName(const std::string& fileName, TFacts& facts)
{
    struct stat status;
    if (stat(fileName.c_str(), &status) != 0)
        return errno;
    facts = FactsOf(status);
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
    // Hidden, and named after the file it stands in for.
    return CreateHidden(
        beside, forCopy ? 0600 : 0666, [](int) { return "." + RandomSuffix(); }, handle, path);
}

int CreateOldTextCopy(const std::string& beside, THandle& handle, std::string& path)
{
    // The plain name first, for the user to find; one left by an earlier run
    // keeps its text.
    return CreateHidden(
        beside, 0600, [](int attempt) { return (attempt == 0 ? "" : "." + RandomSuffix()) + ".ordinex-old"; }, handle,
        path);
}

int CopyFolder(std::string& folder)
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cache && cache[0] == '/')
        folder = cache;
    else if (home && home[0] == '/')
        folder = std::string(home) + "/.cache";
    else
        return ENOENT;
    folder += "/ordinex/";
    return MakeFolders(folder);
}

bool RefusesNewFiles(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool RefusesRename(int error) { return error == EBUSY; }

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
    // The set-user-ID, set-group-ID and sticky bits, which a change of owner
    // clears and the permission copy may leave out.
    struct stat status;
    if (fstat(Fd(from), &status) != 0)
        return errno;
    if ((status.st_mode & 07000) != 0 && fchmod(Fd(to), status.st_mode & 07777) != 0)
        return errno;
    return 0;
}

int Replace(const std::string& from, const std::string& to, THandle&, const TFileIdentity& expected)
{
    const bool existing = expected != TFileIdentity{};
    const char *source = from.c_str(), *destination = to.c_str();
    // Atomic where the file system can: the old file is exchanged out, and
    // back in if it is not the one opened.
    if (renameat2(AT_FDCWD, source, AT_FDCWD, destination, existing ? RENAME_EXCHANGE : RENAME_NOREPLACE) == 0) {
        struct stat out;
        if (existing && (lstat(source, &out) != 0 || IdentityOf(out) != expected)) {
            (void)renameat2(AT_FDCWD, source, AT_FDCWD, destination, RENAME_EXCHANGE);
            return kNameTaken;
        }
        if (existing)
            (void)unlink(source);
        TempFiles::Drop(from);
        return 0;
    }
    if (errno == EEXIST && !existing)
        return kNameTaken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOENT)
        return errno;
    // A file system without either, or a name gone meanwhile: a check just
    // before the rename.
    struct stat now;
    if (lstat(destination, &now) == 0 ? !existing || IdentityOf(now) != expected : errno != ENOENT)
        return kNameTaken;
    if (rename(source, destination) != 0)
        return errno;
    TempFiles::Drop(from);
    return 0;
}

int FlushFolder(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    close(fd);
    return result;
}

int Remove(const std::string& path)
{
    const int result = unlink(path.c_str()) == 0 ? 0 : errno;
    TempFiles::Drop(path);
    return result;
}

int Reserve(THandle handle, std::uint64_t size)
{
    // Not posix_fallocate: where the file system has no such call, it writes
    // the file through, which a write-only descriptor cannot do, and which
    // reserves nothing on a copy-on-write disk anyway.
    while (fallocate(Fd(handle), 0, 0, static_cast<off_t>(size)) != 0) {
        if (errno == EOPNOTSUPP || errno == ENOSYS)
            return 0;
        if (errno != EINTR)
            return errno;
    }
    return 0;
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

int ReadAt(THandle handle, std::uint64_t offset, char* data, std::size_t count, std::size_t& done)
{
    for (;;) {
        const ssize_t result = pread(Fd(handle), data, count, static_cast<off_t>(offset));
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
    return WriteAll(data,
                    [&](std::string_view rest, std::uint64_t) { return write(Fd(handle), rest.data(), rest.size()); });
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
    (void)sync_file_range(Fd(handle), static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
}

int Flush(THandle handle) { return fsync(Fd(handle)) == 0 ? 0 : errno; }

int Close(THandle handle) { return close(Fd(handle)) == 0 ? 0 : errno; }

} // namespace NativeFile
