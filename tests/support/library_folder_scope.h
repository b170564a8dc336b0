#pragma once
// Scoped use of the library loader's test seam.

#include <string>

#include "platform/rtl/dynlibs.h"

// Loads libraries from `folder` while alive.
class TLibraryFolderScope {
public:
    explicit TLibraryFolderScope(const std::string& folder) { SetLibraryFolderForTesting(folder); }
    ~TLibraryFolderScope() { SetLibraryFolderForTesting(""); }
    TLibraryFolderScope(const TLibraryFolderScope&) = delete;
    TLibraryFolderScope& operator=(const TLibraryFolderScope&) = delete;
};
