#pragma once
// The operating system's description of an error code.

#include <string>

// strerror's text for errorCode in the language of the current C locale, with
// trailing blanks and periods removed so it can end a sentence of our own.
std::string SysErrorMessage(int errorCode);
