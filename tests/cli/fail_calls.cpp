// Preloaded into ordinex-convert by the tests (LD_PRELOAD) to make one system
// call go wrong: ORDINEX_FAIL=CALL:N:WHAT makes the Nth call of CALL fail
// with the errno named WHAT (ENOSPC, EIO, EINTR, EPERM, EOPNOTSUPP, EBUSY,
// EAGAIN) or, for WHAT "hang", wait there until a signal ends the process;
// CALL:always:N:WHAT makes that call and every later one fail. CALL is write
// (write and pwrite, on a file other than standard input, output and error),
// read (on a file other than standard input), pread (pread and pread64), fsync, rename (rename and
// renameat2), flock, fallocate, ftruncate, unlink, close (beyond the
// standard three; a failing close lets the descriptor go all the same, as
// Linux's does) or pthread_create (which returns the
// error, as under a limit on processes, or for WHAT "throw" raises a
// std::runtime_error "refused\nby the test").
// ORDINEX_RUN=CALL:N:COMMAND runs COMMAND with /bin/sh, in the program's
// folder and without this library or these settings, just before the Nth
// call of CALL, and waits for it: another program acting at that moment.
// ORDINEX_WRITE_PAUSE=MICROSECONDS makes each such write wait that long
// first, so that a write phase lasts long enough to be hit. While either is
// set, such writes take at most 64 KiB each, so that a failing one comes
// after part of the file has been written.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/cli/call_settings.h"

namespace {

constexpr int kThrow = -1; // the call raises an exception instead

struct TPlan {
    std::string call;
    long when = 0;
    int error = 0;       // 0: hang
    long pause = 0;      // microseconds before each write
    bool always = false; // the Nth call and every later one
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
        const TCallSetting setting = ParseCallSetting(text, true);
        p.call = setting.call;
        p.when = setting.when;
        p.always = setting.always;
        const std::string& what = setting.what;
        p.error = what == "ENOSPC"       ? ENOSPC
                  : what == "EIO"        ? EIO
                  : what == "EINTR"      ? EINTR
                  : what == "EPERM"      ? EPERM
                  : what == "EOPNOTSUPP" ? EOPNOTSUPP
                  : what == "EBUSY"      ? EBUSY
                  : what == "EAGAIN"     ? EAGAIN
                  : what == "throw"      ? kThrow
                                         : 0;
        return p;
    }();
    return plan;
}

struct TRun {
    std::string call, command;
    long when = 0;
};

const TRun& Run()
{
    static const TRun run = [] {
        TRun r;
        const char* text = std::getenv("ORDINEX_RUN");
        const TCallSetting setting = ParseCallSetting(text ? text : "", false);
        r.call = setting.call;
        r.when = setting.when;
        r.command = setting.what;
        return r;
    }();
    return run;
}

// Runs the command of ORDINEX_RUN if this call of `call` is the one it waits for.
void RunBefore(const char* call)
{
    const TRun& run = Run();
    if (run.call != call)
        return;
    static std::atomic<long> calls{0};
    if (++calls != run.when)
        return;
    const int savedErrno = errno;
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "LD_PRELOAD=", 11) != 0 && std::strncmp(*entry, "ORDINEX_", 8) != 0)
            environment.push_back(*entry);
    environment.push_back(nullptr);
    std::string command = run.command;
    char shell[] = "/bin/sh", option[] = "-c";
    char* arguments[] = {shell, option, command.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, shell, nullptr, nullptr, arguments, environment.data()) == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    errno = savedErrno;
}

// Waits for a signal and gives it to the process as sent to itself, until
// one ends it. A signal that ThreadSanitizer catches while no intercepted
// call blocks is held back for a later call, and at times never given; one
// a thread raises itself is given at once.
[[noreturn]] void HangUntilEnded()
{
    sigset_t endings;
    sigemptyset(&endings);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ, SIGALRM, SIGUSR1, SIGUSR2})
        sigaddset(&endings, signal);
    for (;;) {
        sigset_t previous;
        pthread_sigmask(SIG_BLOCK, &endings, &previous);
        const int signal = sigwaitinfo(&endings, nullptr);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (signal > 0)
            raise(signal); // a handler that holds the ending returns: wait again
    }
}

// True (errno set) if this call of `call` is the one to fail.
bool FailsNow(const char* call)
{
    RunBefore(call);
    TPlan& plan = Plan();
    if (plan.call != call)
        return false;
    // Counted across threads: calls made at once each get a number of their own.
    static std::atomic<long> calls{0};
    const long seen = ++calls;
    if (plan.always ? seen < plan.when : seen != plan.when)
        return false;
    if (plan.error == 0)
        HangUntilEnded();
    errno = plan.error;
    return true;
}

template <class F> F Next(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" {

// True (errno set) if this write is to fail; else `count` is what it may write.
bool WriteFails(const char* call, int fd, size_t& count)
{
    if (fd <= 2)
        return false;
    if (Plan().call.empty() && Plan().pause <= 0) {
        RunBefore(call);
        return false;
    }
    if (FailsNow(call))
        return true;
    if (count > 65536)
        count = 65536;
    if (Plan().pause > 0)
        usleep(static_cast<useconds_t>(Plan().pause));
    return false;
}

ssize_t write(int fd, const void* data, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return WriteFails("write", fd, count) ? -1 : next(fd, data, count);
}

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return WriteFails("write", fd, count) ? -1 : next(fd, data, count, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t count, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return WriteFails("write", fd, count) ? -1 : next(fd, data, count, offset);
}

ssize_t read(int fd, void* data, size_t count)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    return fd != 0 && FailsNow("read") ? -1 : next(fd, data, count);
}

ssize_t pread(int fd, void* data, size_t count, off_t offset)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return FailsNow("pread") ? -1 : next(fd, data, count, offset);
}

ssize_t pread64(int fd, void* data, size_t count, off64_t offset)
{
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    return FailsNow("pread") ? -1 : next(fd, data, count, offset);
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

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return FailsNow("rename") ? -1 : next(fromFolder, from, toFolder, to, flags);
}

int ftruncate(int fd, off_t length)
{
    static const auto next = Next<int (*)(int, off_t)>("ftruncate");
    return FailsNow("ftruncate") ? -1 : next(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    static const auto next = Next<int (*)(int, off64_t)>("ftruncate64");
    return FailsNow("ftruncate") ? -1 : next(fd, length);
}

int flock(int fd, int operation)
{
    static const auto next = Next<int (*)(int, int)>("flock");
    return FailsNow("flock") ? -1 : next(fd, operation);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    static const auto next = Next<int (*)(int, int, off_t, off_t)>("fallocate");
    return FailsNow("fallocate") ? -1 : next(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length)
{
    static const auto next = Next<int (*)(int, int, off64_t, off64_t)>("fallocate64");
    return FailsNow("fallocate") ? -1 : next(fd, mode, offset, length);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument)
{
    static const auto next = Next<int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*)>(
        "pthread_create");
    if (!FailsNow("pthread_create"))
        return next(thread, attributes, start, argument);
    if (errno == kThrow) // an error of a kind the program does not know
        throw std::runtime_error("refused\nby the test");
    return errno;
}

int unlink(const char* path)
{
    static const auto next = Next<int (*)(const char*)>("unlink");
    return FailsNow("unlink") ? -1 : next(path);
}

int close(int fd)
{
    static const auto next = Next<int (*)(int)>("close");
    if (fd <= 2 || !FailsNow("close"))
        return next(fd);
    const int error = errno;
    next(fd);
    errno = error;
    return -1;
}

} // extern "C"
