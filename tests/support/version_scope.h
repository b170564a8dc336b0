#pragma once
// Scoped use of the version's test seam.

#include "platform/rtl/version.h"

// Reports another Windows version while alive.
class TWindowsVersionScope {
public:
    TWindowsVersionScope(int platform, int major, int minor)
        : platform_(Win32Platform), major_(Win32MajorVersion), minor_(Win32MinorVersion)
    {
        SetWindowsVersionForTesting(platform, major, minor);
    }
    ~TWindowsVersionScope() { SetWindowsVersionForTesting(platform_, major_, minor_); }
    TWindowsVersionScope(const TWindowsVersionScope&) = delete;
    TWindowsVersionScope& operator=(const TWindowsVersionScope&) = delete;

private:
    int platform_, major_, minor_;
};
