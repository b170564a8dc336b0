#pragma once
// File name handling.

#include <string>

// The absolute form of fileName, against the current folder, with "." and ".."
// folded and repeated slashes merged; symbolic links are not followed and the
// file need not exist. An empty name stays empty.
std::string ExpandFileName(const std::string& fileName);
