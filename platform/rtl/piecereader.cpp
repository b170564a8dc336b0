/*
 * Opens and locks a named file, or borrows the handle of a standard stream, and passes its bytes
 * on as the caller asks for them. System errors become exceptions, and only a handle opened here
 * is closed again.
 */
#include "platform/rtl/piecereader.h"

#include "platform/rtl/filestream_native.h"
#include "platform/rtl/format.h"
#include "platform/rtl/paths.h"
#include "platform/rtl/rtlconsts.h"
#include "platform/rtl/syserror.h"
#include "platform/rtl/sysutils.h"

namespace N = NativeFile;

TPieceReader::TPieceReader(const std::string& fileName) : handle_(N::kNoHandle), ownsHandle_(true)
{
    int error = N::OpenForReading(fileName, handle_);
    if (error == 0)
        error = N::Lock(handle_, false);
    if (error != 0) {
        // The destructor does not run when a constructor throws, so a handle whose lock failed is
        // closed here.
        if (handle_ != N::kNoHandle)
            (void)N::Close(handle_);
        throw EFOpenError(Format(SFOpenErrorEx, {ExpandFileName(fileName), SysErrorMessage(error)}));
    }
}

TPieceReader::TPieceReader(TStandardStream stream) : handle_(N::StandardHandle(stream)), ownsHandle_(false) {}

TPieceReader::~TPieceReader()
{
    if (ownsHandle_)
        (void)N::Close(handle_);
}

std::size_t TPieceReader::Read(char* data, std::size_t count)
{
    std::size_t done = 0;
    if (N::Read(handle_, data, count, done) != 0)
        throw EReadError(SReadError);
    return done;
}
