/*
 * Opening /dev/full succeeds; Linux then fails writes with ENOSPC.
 */
#include "tests/support/failing_stream.h"

#include "platform/rtl/filestream.h"

std::unique_ptr<TFileStream> StreamWhoseWritesFail()
{
    return std::make_unique<TFileStream>("/dev/full", TFileMode::fmCreate);
}
