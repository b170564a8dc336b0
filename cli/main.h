#pragma once
// The body of ordinex-convert, behind the entry point of each system.

#include <string>
#include <vector>

// args: the arguments after the program's name, in UTF-8. Returns the exit status.
int RunOrdinexConvert(const std::vector<std::string>& args);
