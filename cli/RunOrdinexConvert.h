#pragma once
// The body of ordinex-convert, behind the entry point of each system.

#include <string>
#include <vector>

// args: the arguments after the program's name, in UTF-8. Returns the exit status.
int RunOrdinexConvert(const std::vector<std::string>& args);
// Prints what is wrong with the arguments and the usage; returns the exit status.
int ReportUsageError(const std::string& problem);
