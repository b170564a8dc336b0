#pragma once
// For folders.cpp: the system's own form of the working folder.

#include <string>

// The working folder in UTF-8; false when there is none (it was removed, or
// cannot be read).
bool ReadWorkingFolder(std::string& folder);
