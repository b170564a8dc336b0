#pragma once
// A console program's process and standard streams.

#include <string_view>

// Once, first thing in a console program: on Linux system messages follow
// the locale (LANG, LC_ALL) and a closed pipe becomes a write error instead
// of ending the process.
void InitConsoleProgram();

// Writes UTF-8 text to standard output or standard error. A Windows console
// gets it as UTF-16, so that every letter shows; a file or a pipe gets the
// bytes as they are. 0, or the system's error code (for SysErrorMessage)
// when the text could not be written whole.
int WriteStdOut(std::string_view text);
int WriteStdErr(std::string_view text);
