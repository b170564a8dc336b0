// QMXGeneral: classification of the running Windows version.
#include "lib/QMXGeneral.h"
#include "platform/rtl/version.h"

const std::array<std::string, 8> QMXWindowsVersionNames = {
    "Windows 95",   "Windows 98", "Windows Me",   "Windows NT",
    "Windows 2000", "Windows XP", "Windows 2003", "Windows Vista",
};

TQMXWindowsVersion QMXWindowsVersion()
{
    // Outside the NT line the minor version alone decides: 0 and 10 have their own values, any
    // other number counts as Windows Me.
    if (Win32Platform != VER_PLATFORM_WIN32_NT) {
        if (Win32MinorVersion == 0)
            return wvWin95;
        if (Win32MinorVersion == 10)
            return wvWin98;
        return wvWinMe;
    }
    if (Win32MajorVersion < 5)
        return wvWinNT;
    if (Win32MajorVersion == 5) {
        switch (Win32MinorVersion) {
        case 1:
            return wvWinXP;
        case 2:
            return wvWin2003;
        default:
            return wvWin2000; // 5.0, and any later 5.x
        }
    }
    // Reached for major versions from 6 up, so 10.0 gives wvWinVista too; that is why
    // QMXAtLeastVista can test for equality.
    return wvWinVista; // Vista and every later version
}

bool QMXAtLeastVista() { return QMXWindowsVersion() == wvWinVista; }
