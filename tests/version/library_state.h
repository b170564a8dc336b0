#pragma once
// Test helpers around the library loader and the version values: whether a
// file is loaded in the process, and scoped use of the loader's and the
// version's test seams.

#include <dlfcn.h>

#include <string>

#include "platform/rtl/dynlibs.h"
#include "platform/rtl/version.h"

// Whether the process holds the library file at `path`.
inline bool IsLoaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle); // drops the reference RTLD_NOLOAD just took
    return true;
}

// Loads libraries from `folder` while alive.
class TLibraryFolderScope {
public:
    explicit TLibraryFolderScope(const std::string& folder) { SetLibraryFolderForTesting(folder); }
    ~TLibraryFolderScope() { SetLibraryFolderForTesting(""); }
    TLibraryFolderScope(const TLibraryFolderScope&) = delete;
    TLibraryFolderScope& operator=(const TLibraryFolderScope&) = delete;
};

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
