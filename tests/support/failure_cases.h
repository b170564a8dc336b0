#pragma once
// The failures of opening and creating that this system reports, with its
// own texts, for the tests that run on every system.

#include <ostream>
#include <string>
#include <vector>

struct TFailureCase {
    const char* name;
    std::string input, output; // "@" stands for the test's folder
    bool openError;            // else a create error
    std::string message;
};
inline void PrintTo(const TFailureCase& c, std::ostream* os) { *os << c.name; }

std::vector<TFailureCase> FailureCases();

// What SysErrorMessage says for a missing file.
extern const std::string kFileNotFoundText;
