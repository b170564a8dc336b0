#pragma once
// One side of a conversion or a check: a file, or the process's standard input
// (as the input) or standard output (as the output).

#include <string>

struct TCatalogueFile {
    std::string path;
    bool standardStream = false;
};
