#pragma once
// Windows: running a program with arguments of UTF-16 as they are, valid or
// not, which no UTF-8 argument of RunProgram can stand for.

#include <string>
#include <vector>

#include "tests/support/run_program.h"

TProgramRun RunProgramWide(const std::string& program, const std::vector<std::wstring>& args,
                           const TProgramOptions& options = {});
