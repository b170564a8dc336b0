#pragma once
// A stream for writing whose every write the system refuses, as a full disk
// or a reader gone away would: on Linux /dev/full, on Windows a pipe whose
// other end has closed.

#include <memory>

class TFileStream;

std::unique_ptr<TFileStream> StreamWhoseWritesFail();
