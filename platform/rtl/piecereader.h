#pragma once
// A file, or standard input, read from start to end a piece at a time, for
// a reader that keeps no more of it than it needs: opened as TFileStream
// opens a file for reading (other readers allowed, writers denied), with the
// same messages.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/filestream.h"

class TPieceReader {
public:
    // Raises EFOpenError with the full path and the system's reason.
    explicit TPieceReader(const std::string& fileName);
    explicit TPieceReader(TStandardStream stream);
    ~TPieceReader();
    TPieceReader(const TPieceReader&) = delete;
    TPieceReader& operator=(const TPieceReader&) = delete;

    // Reads up to `count` bytes into `data`: how many, 0 at the end.
    // Failures raise EReadError.
    std::size_t Read(char* data, std::size_t count);

private:
    std::intptr_t handle_;
    bool ownsHandle_;
};
