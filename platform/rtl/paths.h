#pragma once
// File name handling.

#include <string>
#include <string_view>

// The absolute form of fileName, against the current folder, with "." and ".."
// folded and repeated separators merged; symbolic links are not followed and
// the file need not exist. An empty name stays empty. On Windows this is the
// system's own expansion (GetFullPathNameW), so "/" becomes "\".
std::string ExpandFileName(const std::string& fileName);

// The bytes after which a file name starts within a path: "/" on Linux;
// "\", ":" (after a drive) and "/" on Windows.
extern const std::string_view PathSeparators;
