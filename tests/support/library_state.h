#pragma once
// Test helpers around the library loader on Linux: whether a file is loaded
// in the process, and scoped use of the loader's test seam.

#include <string>

#include <dlfcn.h>

#include "platform/rtl/dynlibs.h"
#include "tests/support/library_folder_scope.h"

// Whether the process holds the library file at `path`.
inline bool IsLoaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle); // drops the reference RTLD_NOLOAD just took
    return true;
}
