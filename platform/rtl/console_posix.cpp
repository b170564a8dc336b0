/*
 * Sends text through C stdio and flushes on every call, so that a failed write is reported by the
 * call that made it.
 */
#include "platform/rtl/console.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>

void InitConsoleProgram()
{
    std::setlocale(LC_ALL, "");
    std::signal(SIGPIPE, SIG_IGN);
}

namespace {

int Write(std::FILE* stream, std::string_view text)
{
    // Cleared so that an error left by an earlier call is not returned for this one.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0)
        return 0;
    // EIO stands in when stdio failed without setting errno, as 0 would mean success.
    return errno != 0 ? errno : EIO;
}

} // namespace

int WriteStdOut(std::string_view text) { return Write(stdout, text); }
int WriteStdErr(std::string_view text) { return Write(stderr, text); }
