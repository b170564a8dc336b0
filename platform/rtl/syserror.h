#pragma once
// The operating system's description of an error code.

#include <string>

// The system's text for errorCode (an errno value on Linux, in the language of
// the current locale; a GetLastError value on Windows, in the user's
// language), with trailing blanks and periods removed so it can end a
// sentence of our own.
std::string SysErrorMessage(int errorCode);

// The system's own text for errorCode, as it gives it.
std::string SystemErrorText(int errorCode);

// The error of a file that another process holds: the system's sharing
// violation, or, where the system has none, a code of ours that
// SysErrorMessage describes as Windows does.
extern const int kErrorSharingViolation;
