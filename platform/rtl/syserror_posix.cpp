#include "platform/rtl/syserror.h"

#include <cstring>

// Far outside errno's range.
const int kErrorSharingViolation = 0x7E000020;

std::string SystemErrorText(int errorCode)
{
    // flock tells only that the lock is taken; what a user needs to hear is why.
    if (errorCode == kErrorSharingViolation)
        return "The process cannot access the file because it is being used by another process.";
    char buffer[256];
    // GNU strerror_r: returns the text, in buffer or in a static table.
    return strerror_r(errorCode, buffer, sizeof buffer);
}
