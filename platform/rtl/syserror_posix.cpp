#include "platform/rtl/syserror.h"

#include <cstring>

std::string SysErrorMessage(int errorCode)
{
    char buffer[256];
    // GNU strerror_r: returns the text, in buffer or in a static table.
    std::string text = strerror_r(errorCode, buffer, sizeof buffer);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}
