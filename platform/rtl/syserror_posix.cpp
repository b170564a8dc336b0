#include "platform/rtl/syserror.h"

#include <cstring>

std::string SystemErrorText(int errorCode)
{
    char buffer[256];
    // GNU strerror_r: returns the text, in buffer or in a static table.
    return strerror_r(errorCode, buffer, sizeof buffer);
}
