#pragma once
// The rows of the folder test table that differ by system (folder_cases_posix.cpp,
// folder_cases_win32.cpp): names only one system has, or only one can remove.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A name tried as a folder. "@" stands for the test's folder (its real path, no
// links in it), which holds the folder "κατάλογος" and the file "file.txt";
// "^" for the root of its drive ("/" on Linux).
struct TFolderCase {
    const char* name;
    std::function<void(const std::string& dir)> prepare; // more names in the test's folder, or none
    std::string path;
    bool exists;
    std::string entered;             // the working folder once it is entered; empty: it cannot be
    bool removedOnceEntered = false; // then taken away from under the process
};
inline void PrintTo(const TFolderCase& c, std::ostream* os) { *os << c.name; }

std::vector<TFolderCase> SystemFolderCases();
