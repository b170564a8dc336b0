#include "platform/rtl/console.h"

#include <clocale>
#include <csignal>
#include <cstdio>

void InitConsoleProgram()
{
    std::setlocale(LC_ALL, "");
    std::signal(SIGPIPE, SIG_IGN);
}

namespace {

bool Write(std::FILE* stream, std::string_view text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

} // namespace

bool WriteStdOut(std::string_view text) { return Write(stdout, text); }
bool WriteStdErr(std::string_view text) { return Write(stderr, text); }
