#pragma once
// A file, or standard input, read from start to end a piece at a time, for
// a reader that keeps no more of it than it needs: the file stream opened
// for reading (other readers allowed, writers denied), with its messages.

#include <string>

#include "platform/rtl/filestream.h"

class TPieceReader : public TFileStream {
public:
    // Raises EFOpenError with the full path and the system's reason.
    explicit TPieceReader(const std::string& fileName) : TFileStream(fileName, TFileMode::fmOpenRead) {}
    explicit TPieceReader(TStandardStream stream) : TFileStream(stream) {}
};
