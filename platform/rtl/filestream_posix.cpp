#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/rtl/filestream_native.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/tempfiles.h"

namespace NativeFile {

struct TOpenFile {
    int fd;
};

namespace {

int Fd(THandle handle) { return handle->fd; }

// `fd` as a handle; where that cannot be had, it is closed again.
int Hold(int fd, THandle& handle)
{
    handle = new (std::nothrow) TOpenFile{fd};
    if (handle != nullptr)
        return 0;
    close(fd);
    return ENOMEM;
}

TFileIdentity IdentityOf(const struct stat& status)
{
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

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

// The name of the file `identity` (one open) that `path` reaches: `path`
// with the links of its last part followed, if that name still holds the
// file; else empty.
std::string OwnName(std::string path, const TFileIdentity& identity)
{
    for (int hop = 0; hop < 40; ++hop) {
        std::string target = LinkTarget(path);
        if (target.empty())
            break;
        path = std::move(target);
    }
    struct stat named;
    if (lstat(path.c_str(), &named) != 0 || IdentityOf(named) != identity)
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

std::uint64_t ChangedOf(const struct stat& status)
{
    return static_cast<std::uint64_t>(status.st_ctim.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(status.st_ctim.tv_nsec);
}

TFileState StateOf(const struct stat& status)
{
    return {IdentityOf(status), static_cast<std::uint64_t>(status.st_size), ChangedOf(status)};
}

// The fields of `extended` that FactsOf reads, as fstat gives them.
struct stat StatusOf(const struct statx& extended)
{
    struct stat status {};
    status.st_dev = makedev(extended.stx_dev_major, extended.stx_dev_minor);
    status.st_ino = extended.stx_ino;
    status.st_mode = extended.stx_mode;
    status.st_nlink = extended.stx_nlink;
    status.st_uid = extended.stx_uid;
    status.st_gid = extended.stx_gid;
    status.st_size = static_cast<off_t>(extended.stx_size);
    status.st_ctim = {static_cast<time_t>(extended.stx_ctime.tv_sec), static_cast<long>(extended.stx_ctime.tv_nsec)};
    return status;
}

bool InGroup(gid_t group)
{
    if (getegid() == group)
        return true;
    gid_t groups[NGROUPS_MAX];
    const int count = getgroups(NGROUPS_MAX, groups);
    return std::find(groups, groups + std::max(count, 0), group) != groups + std::max(count, 0);
}

// Writing clears the set-id bits, and only the owner may set them again (the
// set-group-ID bit only with the file's group among the user's own).
bool PermissionsKept(const struct stat& status)
{
    if ((status.st_mode & (S_ISUID | S_ISGID)) == 0 || geteuid() == 0)
        return true;
    return geteuid() == status.st_uid && ((status.st_mode & S_ISGID) == 0 || InGroup(status.st_gid));
}

TFacts FactsOf(const struct stat& status)
{
    TFacts facts;
    facts.regular = S_ISREG(status.st_mode);
    facts.size = static_cast<std::uint64_t>(status.st_size);
    facts.links = status.st_nlink;
    facts.changed = ChangedOf(status);
    facts.permissions = status.st_mode & 07777;
    facts.permissionsKept = PermissionsKept(status);
    facts.identity = IdentityOf(status);
    return facts;
}

// The first `keep` bytes of `name`, not cut inside a UTF-8 sequence.
std::string Start(const std::string& name, std::size_t keep)
{
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.substr(0, keep);
}

// Calls make(path) (0, or the errno) for path "." + the start of the name of
// `beside` + tail(attempt) in the folder of `beside`, until a name is not
// taken. Where that name is too long the start is cut until the whole is no
// longer than the name of `beside`.
template <class Tail, class Make>
int WithHiddenName(const std::string& beside, Tail&& tail, Make&& make, std::string& path)
{
    const std::string folder = FolderOf(beside), name = beside.substr(folder.size());
    std::size_t keep = std::min<std::size_t>(name.size(), 200);
    for (int attempt = 0; attempt < 100;) {
        const std::string end = tail(attempt);
        path = folder + "." + Start(name, keep) + end;
        const int error = make(path);
        if (error == 0)
            return 0;
        if (error == ENAMETOOLONG && keep > 0) {
            const std::size_t fits = name.size() > 1 + end.size() ? name.size() - 1 - end.size() : 0;
            keep = std::min(keep - 1, fits);
            continue;
        }
        if (error != EEXIST)
            return error;
        ++attempt;
    }
    return EEXIST;
}

// Makes a new file with such a name, noted in TempFiles.
template <class Tail>
int CreateHidden(const std::string& beside, mode_t mode, Tail&& tail, THandle& handle, std::string& path)
{
    return WithHiddenName(
        beside, tail,
        [&](const std::string& candidate) {
            const TempFiles::THoldEnding held; // no ending between making the name and noting it
            const int fd = open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd < 0)
                return errno;
            TempFiles::Add(candidate);
            return Hold(fd, handle);
        },
        path);
}

// Renames `from` to `to` where `to` is free; EEXIST where it is not.
int RenameToFreeName(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without it: a second name, which fails where one is there.
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    (void)unlink(from.c_str());
    return 0;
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
    static TOpenFile input{STDIN_FILENO}, output{STDOUT_FILENO};
    return stream == TStandardStream::ssInput ? &input : &output;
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
    return Hold(fd, handle);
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
            // What a descriptor is open on never changes: it is asked once.
            struct stat status;
            if (fstat(fd, &status) != 0) {
                const int error = errno;
                close(fd);
                return error;
            }
            if (S_ISREG(status.st_mode)) {
                const int both = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
                struct stat reopened;
                if (both >= 0 && fstat(both, &reopened) == 0 && IdentityOf(reopened) == IdentityOf(status)) {
                    close(fd);
                    fd = both;
                } else if (both >= 0) {
                    close(both);
                }
            }
            path = OwnName(path, IdentityOf(status));
            return Hold(fd, handle);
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
    // One call tells the facts and whether a file is mounted over the name;
    // a file system that leaves facts out of it is asked the old way.
    struct statx extended;
    if (statx(Fd(handle), "", AT_EMPTY_PATH, STATX_BASIC_STATS, &extended) == 0 &&
        (extended.stx_mask & STATX_BASIC_STATS) == STATX_BASIC_STATS) {
        facts = FactsOf(StatusOf(extended));
        if ((extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
            facts.mountRoot = (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
        return 0;
    }
    struct stat status;
    if (fstat(Fd(handle), &status) != 0)
        return errno;
    facts = FactsOf(status);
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
    return CreateTemporary(beside, true, handle, path);
}

int NameOldTextCopy(const std::string& beside, std::string& path)
{
    // The plain name first, for the user to find; one left by an earlier run
    // keeps its text.
    const std::string from = path;
    std::string named;
    const int error = WithHiddenName(
        beside, [](int attempt) { return (attempt == 0 ? "" : "." + RandomSuffix()) + ".ordinex-old"; },
        [&](const std::string& candidate) {
            const TempFiles::THoldEnding held; // noted under one name or the other
            if (const int renameError = RenameToFreeName(from, candidate))
                return renameError;
            TempFiles::Add(candidate);
            TempFiles::Drop(from);
            return 0;
        },
        named);
    if (error == 0)
        path = named;
    return error;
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

int RestorePermissions(THandle to, std::uint32_t permissions)
{
    struct stat status;
    if (fstat(Fd(to), &status) != 0)
        return errno;
    if ((status.st_mode & 07777) == permissions)
        return 0;
    if (fchmod(Fd(to), permissions) != 0 || fstat(Fd(to), &status) != 0)
        return errno;
    if ((status.st_mode & 07777) != permissions)
        return EPERM; // the system dropped a bit this user may not set
    return fsync(Fd(to)) == 0 ? 0 : errno;
}

int Replace(const std::string& from, const std::string& to, THandle& target, const TFileState& expected, bool& oldLeft)
{
    oldLeft = false;
    const bool existing = expected.identity != TFileIdentity{};
    // The old file holds what it held when it was opened (or read).
    struct stat opened;
    if (existing && (target == kNoHandle || fstat(Fd(target), &opened) != 0 || StateOf(opened) != expected))
        return kNameTaken;
    const char *source = from.c_str(), *destination = to.c_str();
    int error = 0;
    {
        // Between the exchange and the exchange back the other program's
        // file has the temporary name, which an ending would remove.
        const TempFiles::THoldEnding held;
        // Atomic where the file system can: the old file is exchanged out,
        // and back in if it is not the one opened.
        if (renameat2(AT_FDCWD, source, AT_FDCWD, destination, existing ? RENAME_EXCHANGE : RENAME_NOREPLACE) == 0) {
            // The file moved out is the one opened, unwritten since the check
            // above: a write meanwhile moves its time of last write (the
            // exchange moves only the time of its last change).
            struct stat out;
            if (existing &&
                (lstat(source, &out) != 0 || IdentityOf(out) != expected.identity || out.st_size != opened.st_size ||
                 out.st_mtim.tv_sec != opened.st_mtim.tv_sec || out.st_mtim.tv_nsec != opened.st_mtim.tv_nsec)) {
                if (renameat2(AT_FDCWD, source, AT_FDCWD, destination, RENAME_EXCHANGE) != 0) {
                    TempFiles::Drop(from);
                    return kNameTakenMovedAside;
                }
                return kNameTaken;
            }
            if (existing)
                oldLeft = true;
            else
                TempFiles::Drop(from);
            return 0;
        }
        error = errno;
    }
    if (error == EEXIST && !existing)
        return kNameTaken;
    if (error != EINVAL && error != ENOSYS && error != ENOENT)
        return error;
    // A file system without either, or a name gone meanwhile: a check just
    // before the rename.
    struct stat now;
    if (lstat(destination, &now) == 0 ? !existing || IdentityOf(now) != expected.identity : errno != ENOENT)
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

int Close(THandle handle)
{
    const int fd = Fd(handle);
    delete handle;
    return close(fd) == 0 ? 0 : errno;
}

} // namespace NativeFile
