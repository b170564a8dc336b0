/*
 * Strips trailing line breaks, blanks and periods: "Access denied.\r\n" becomes "Access denied".
 */
#include "platform/rtl/syserror.h"

std::string SysErrorMessage(int errorCode)
{
    std::string text = SystemErrorText(errorCode);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}
