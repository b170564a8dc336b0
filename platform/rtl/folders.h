#pragma once
// The process's working folder and folder tests, on the system's calls.

#include <cstddef>
#include <string>

// Copies the working folder and its terminating NUL into buffer when bufferLength
// holds both, and returns its length without the NUL. Otherwise (buffer too small,
// or none) writes nothing and returns the length needed, NUL included, so a caller
// can ask once for the size and again for the text. 0 when there is no working
// folder (it was removed, or cannot be read).
std::size_t GetCurrentDirectory(std::size_t bufferLength, char* buffer);

// Makes path the working folder; false when it does not exist or may not be entered.
bool SetCurrentDirectory(const std::string& path);

// Whether path names an existing folder (following symbolic links); false for "".
bool DirectoryExists(const std::string& path);
