/*
 * Opens the stream as the client of a fresh named pipe, then drops the server end.
 */
#include "tests/support/failing_stream.h"

#include <windows.h>
#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/rtl/filestream.h"

std::unique_ptr<TFileStream> StreamWhoseWritesFail()
{
    static std::atomic<unsigned> made{0};
    // The process id and the counter keep names apart between processes and between calls: the
    // first call's name ends in -1, the second's in -2.
    const std::string name = "\\\\.\\pipe\\ordinex-failing-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++made);
    // The stream connects to this end, which then closes: a write finds no reader.
    const HANDLE server = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096,
                                           0, nullptr);
    if (server == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot make a pipe: error " + std::to_string(GetLastError()));
    std::unique_ptr<TFileStream> stream;
    try {
        stream = std::make_unique<TFileStream>(name, TFileMode::fmCreate);
    } catch (...) {
        // The handle has no owning object, so it is closed by hand before the exception goes on.
        CloseHandle(server);
        throw;
    }
    DisconnectNamedPipe(server);
    CloseHandle(server);
    return stream;
}
