/*
 * Runs a program in a forked child, with output going to files in memory that the parent reads
 * once the child has ended, so no pipe can fill up and block either side. RunProgram and
 * StartProgram share Launch, which builds arguments and environment before the fork and leaves
 * only system calls for the child. A child from StartProgram stays a zombie until WaitForProgram
 * collects it.
 */
#include "tests/support/run_program.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <grp.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Reads by its own offset: the child's descriptors share the file position with the parent's, so
// after the child's writing a plain read would begin at the end.
std::string ReadAll(int handle)
{
    std::string text;
    char block[4096];
    for (off_t at = 0;;) {
        const ssize_t count = pread(handle, block, sizeof block, at);
        if (count <= 0)
            return text;
        text.append(block, static_cast<std::size_t>(count));
        at += count;
    }
}

// This process's environment in the C locale; another user gets no sanitizer
// suppression file, which it may not be allowed to read.
std::vector<std::string> ChildEnvironment(bool otherUser)
{
    std::vector<std::string> result{"LC_ALL=C"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const bool locale = variable.starts_with("LC_") || variable.starts_with("LANG");
        if (!locale && !(otherUser && variable.starts_with("LSAN_OPTIONS=")))
            result.push_back(variable);
    }
    return result;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    // The pointers lead into `strings`, which must outlive them unchanged; execve needs the null
    // at the end.
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Forks and runs `program` with standard output and error on `out` and `err`.
pid_t Launch(const std::string& program, const std::vector<std::string>& args, const TProgramOptions& options, int out,
             int err)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = ChildEnvironment(options.asUser.has_value());
    for (const std::string& variable : options.environment) { // in place of the same name's
        // The name keeps its '=', so that PATH=/x replaces PATH= but leaves PATHEXT= alone.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        std::erase_if(envp, [&](const std::string& old) { return old.starts_with(name); });
        envp.push_back(variable);
    }
    const std::string input = options.input.empty() ? "/dev/null" : options.input;
    std::vector<char*> argPointers = Pointers(argv), envPointers = Pointers(envp);

    const pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        const int in = open(input.c_str(), O_RDONLY);
        // The copies made by dup2 stay open across execve, while the close-on-exec originals go.
        // Input is opened before chdir, so a relative name counts from the parent's folder.
        if (in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        if (!options.folder.empty() && chdir(options.folder.c_str()) != 0)
            _exit(126);
        // The user id goes last: once it is given up, the process may no longer change its groups.
        if (options.asUser &&
            (setgroups(0, nullptr) != 0 || setgid(*options.asUser) != 0 || setuid(*options.asUser) != 0))
            _exit(126);
        for (const auto& [resource, limit] :
             {std::pair{RLIMIT_AS, options.memoryLimit}, std::pair{RLIMIT_FSIZE, options.fileSizeLimit}}) {
            const rlimit bound{limit, limit};
            if (limit != 0 && setrlimit(resource, &bound) != 0)
                _exit(126);
        }
        // Ending signals act as at a terminal, whatever this process was given.
        sigset_t none;
        // Blocked and ignored signals would otherwise pass through execve to the program.
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(signal, SIG_DFL);
        execve(program.c_str(), argPointers.data(), envPointers.data());
        // Reached only when execve fails. _exit leaves alone the parent's exit handlers and
        // buffered output, which the fork copied.
        _exit(127);
    }
    if (child < 0)
        throw std::runtime_error("fork failed");
    return child;
}

} // namespace

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const TProgramOptions& options)
{
    const int out = memfd_create("stdout", MFD_CLOEXEC), err = memfd_create("stderr", MFD_CLOEXEC);
    if (out < 0 || err < 0)
        throw std::runtime_error("memfd_create failed");
    const pid_t child = Launch(program, args, options, out, err);
    TProgramRun run;
    // A child ended by a signal, such as SIGXFSZ, keeps exitCode at -1.
    if (const int status = WaitForProgram(child); WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    close(out);
    close(err);
    return run;
}

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args, const TProgramOptions& options)
{
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child = Launch(program, args, options, nothing, nothing);
    // The child has its own copy of the descriptor since the fork.
    close(nothing);
    return child;
}

int WaitForProgram(pid_t child)
{
    int status = 0;
    // A signal handled here may interrupt the wait, which then starts again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}
