// Preloaded into ordinex-convert by the tests (LD_PRELOAD) to write down, in
// the file ORDINEX_TRACE names, the calls that decide whether a file's text
// outlasts a crash: writes, changes of length, flushes and renames, each with the file it
// concerns, so that a test can check their order whatever their number. One
// tab-separated line per call (the format tests/cli/call_trace.h reads):
//   KIND CALL FILE TYPE PATH [TO FLAGS]
// KIND is write, size, flush or rename; FILE the file's device and inode (for a
// rename, of the file renamed); TYPE "d" for a folder, else "f"; paths are
// absolute, their folders' links resolved. A write or a change of length is
// noted before it is made, a flush or a rename once it has succeeded.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

template <class F> F Next(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

// The trace's descriptor, -1 where no trace is asked for.
int TraceFile()
{
    static const int fd = [] {
        const char* path = std::getenv("ORDINEX_TRACE");
        return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    }();
    return fd;
}

// One line in one write, so that the lines of calls made at once stay whole;
// the system's own write, which the hooks below do not see.
void Note(const std::string& line)
{
    const int fd = TraceFile();
    const std::string text = line + "\n";
    const int saved = errno;
    (void)syscall(SYS_write, fd, text.data(), text.size());
    errno = saved;
}

std::string IdOf(const struct stat& status)
{
    char id[64];
    std::snprintf(id, sizeof id, "%llx:%llx", static_cast<unsigned long long>(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    return id;
}

void NoteDescriptor(const char* kind, const char* call, int fd)
{
    if (TraceFile() < 0 || fd <= 2)
        return;
    const int saved = errno;
    char path[PATH_MAX] = "";
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), path, sizeof path - 1);
    path[length > 0 ? length : 0] = '\0';
    struct stat status;
    const bool known = fstat(fd, &status) == 0;
    errno = saved;
    Note(std::string(kind) + "\t" + call + "\t" + (known ? IdOf(status) : "?") + "\t" +
         (known && S_ISDIR(status.st_mode) ? "d" : "f") + "\t" + path);
}

// `name`, read against the folder `at`, as an absolute path whose folder has
// its links resolved; the last part stays as it is, for it may not exist yet.
std::string Absolute(int at, const char* name)
{
    std::string path = name;
    if (path.empty() || path[0] != '/') {
        char folder[PATH_MAX] = "";
        if (at == AT_FDCWD) {
            if (!getcwd(folder, sizeof folder))
                folder[0] = '\0';
        } else {
            const std::string link = "/proc/self/fd/" + std::to_string(at);
            const ssize_t length = readlink(link.c_str(), folder, sizeof folder - 1);
            folder[length > 0 ? length : 0] = '\0';
        }
        path = std::string(folder) + "/" + path;
    }
    const std::size_t slash = path.rfind('/');
    char resolved[PATH_MAX];
    if (slash != std::string::npos && slash > 0 && realpath(path.substr(0, slash).c_str(), resolved))
        path = resolved + path.substr(slash);
    return path;
}

// What `rename(at/from, toAt/to)` is about to rename: the file's identity.
std::string IdBeforeRename(int at, const char* from)
{
    struct stat status;
    return fstatat(at, from, &status, AT_SYMLINK_NOFOLLOW) == 0 ? IdOf(status) : "?";
}

void NoteRename(const char* call, const std::string& id, int at, const char* from, int toAt, const char* to,
                const char* flags)
{
    const int saved = errno;
    const std::string line = std::string("rename\t") + call + "\t" + id + "\tf\t" + Absolute(at, from) + "\t" +
                             Absolute(toAt, to) + "\t" + flags;
    errno = saved;
    Note(line);
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    NoteDescriptor("write", "write", fd);
    return next(fd, data, count);
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    NoteDescriptor("write", "pwrite", fd);
    return next(fd, data, count, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t count, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    NoteDescriptor("write", "pwrite64", fd);
    return next(fd, data, count, offset);
}

int ftruncate(int fd, off_t length)
{
    static const auto next = Next<int (*)(int, off_t)>("ftruncate");
    NoteDescriptor("size", "ftruncate", fd);
    return next(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    static const auto next = Next<int (*)(int, off64_t)>("ftruncate64");
    NoteDescriptor("size", "ftruncate64", fd);
    return next(fd, length);
}

int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    const int result = next(fd);
    if (result == 0)
        NoteDescriptor("flush", "fsync", fd);
    return result;
}

int fdatasync(int fd)
{
    static const auto next = Next<int (*)(int)>("fdatasync");
    const int result = next(fd);
    if (result == 0)
        NoteDescriptor("flush", "fdatasync", fd);
    return result;
}

int rename(const char* from, const char* to)
{
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    const std::string id = TraceFile() >= 0 ? IdBeforeRename(AT_FDCWD, from) : "";
    const int result = next(from, to);
    if (result == 0 && TraceFile() >= 0)
        NoteRename("rename", id, AT_FDCWD, from, AT_FDCWD, to, "");
    return result;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    const std::string id = TraceFile() >= 0 ? IdBeforeRename(fromFolder, from) : "";
    const int result = next(fromFolder, from, toFolder, to);
    if (result == 0 && TraceFile() >= 0)
        NoteRename("renameat", id, fromFolder, from, toFolder, to, "");
    return result;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const std::string id = TraceFile() >= 0 ? IdBeforeRename(fromFolder, from) : "";
    const int result = next(fromFolder, from, toFolder, to, flags);
    if (result == 0 && TraceFile() >= 0)
        NoteRename("renameat2", id, fromFolder, from, toFolder, to, (flags & RENAME_EXCHANGE) ? "exchange" : "");
    return result;
}

} // extern "C"
