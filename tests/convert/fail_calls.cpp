// Preloaded into ordinex-convert by the tests (LD_PRELOAD) to make one system
// call go wrong: ORDINEX_FAIL=CALL:N:WHAT makes the Nth call of CALL fail
// with the errno named WHAT (ENOSPC, EIO, EINTR, EPERM) or, for WHAT "hang",
// wait there until a signal ends the process. CALL is write (on a file other
// than standard input, output and error), fsync, rename, flock or
// posix_fallocate. ORDINEX_WRITE_PAUSE=MICROSECONDS makes each such write
// wait that long first, so that a write phase lasts long enough to be hit.
// While either is set, such writes take at most 64 KiB each, so that a
// failing one comes after part of the file has been written.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

struct TPlan {
    std::string call;
    long when = 0;
    int error = 0; // 0: hang
    long seen = 0;
    long pause = 0; // microseconds before each write
};

TPlan& Plan()
{
    static TPlan plan = [] {
        TPlan p;
        if (const char* pause = std::getenv("ORDINEX_WRITE_PAUSE"))
            p.pause = std::atol(pause);
        const char* text = std::getenv("ORDINEX_FAIL");
        if (!text)
            return p;
        const std::string setting = text;
        const std::size_t first = setting.find(':'), second = setting.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            return p;
        p.call = setting.substr(0, first);
        p.when = std::atol(setting.substr(first + 1, second - first - 1).c_str());
        const std::string what = setting.substr(second + 1);
        p.error = what == "ENOSPC" ? ENOSPC : what == "EIO" ? EIO : what == "EINTR" ? EINTR
                : what == "EPERM"  ? EPERM  : 0;
        return p;
    }();
    return plan;
}

// True (errno set) if this call of `call` is the one to fail.
bool FailsNow(const char* call)
{
    TPlan& plan = Plan();
    if (plan.call != call || ++plan.seen != plan.when)
        return false;
    if (plan.error == 0)
        for (;;)
            pause();
    errno = plan.error;
    return true;
}

template <class F>
F Next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (fd > 2 && (!Plan().call.empty() || Plan().pause > 0)) {
        if (FailsNow("write"))
            return -1;
        if (count > 65536)
            count = 65536;
        if (Plan().pause > 0)
            usleep(static_cast<useconds_t>(Plan().pause));
    }
    return next(fd, data, count);
}

int fsync(int fd)
{
    static const auto next = Next<int (*)(int)>("fsync");
    return FailsNow("fsync") ? -1 : next(fd);
}

int rename(const char* from, const char* to)
{
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return FailsNow("rename") ? -1 : next(from, to);
}

int flock(int fd, int operation)
{
    static const auto next = Next<int (*)(int, int)>("flock");
    return FailsNow("flock") ? -1 : next(fd, operation);
}

int posix_fallocate(int fd, off_t offset, off_t length)
{
    static const auto next = Next<int (*)(int, off_t, off_t)>("posix_fallocate");
    if (FailsNow("posix_fallocate"))
        return errno; // reports its error as its result
    return next(fd, offset, length);
}

} // extern "C"
