#pragma once
// Loading the system's libraries by their Windows names ("Kernel32.dll",
// "COMCTL32.DLL"). A name must be a plain file name: no folder, no drive.
//
// On Windows the library comes from the system folder only (LoadLibraryExW),
// never from the program's folder or the current one, so a library of the
// same name planted there is not loaded.
//
// On Linux a name stands for the project's own stand-in library: the
// lower-case stem plus ".so" ("comctl32.so", "kernel32.so"), on dlopen. It is
// looked for in the executable's folder (as Windows looks in the program's
// folder first), then in the program's private library folder
// <exe folder>/../lib/ordinex once installed; never on a global library path
// and never in the current folder.

#include <string>
#include <string_view>

struct HINSTANCE__;
using HMODULE = HINSTANCE__*; // nullptr: no library; the same type as Windows' own

// The private library folder on Linux, relative to the executable's folder.
inline constexpr std::string_view PrivateLibraryFolder = "../lib/ordinex";

// The file name the loader looks for: the stand-in's on Linux, the name
// itself on Windows; empty when the name is not a plain file name (a path, or
// empty).
std::string LibraryFileName(std::string_view windowsName);

// The full path of the file that LoadLibrary(windowsName) would load; empty if none.
std::string FindLibraryFile(std::string_view windowsName);

// nullptr when the library is not found or cannot be loaded.
HMODULE LoadLibrary(std::string_view windowsName);
// The address of an export; nullptr when the library has none by that name.
void* GetProcAddress(HMODULE library, const char* name);
// Releases one load of the library; false for nullptr or a failed release.
bool FreeLibrary(HMODULE library);

// Test seam: look only in `folder` (an absolute path) until called again; an empty folder
// restores the normal search.
void SetLibraryFolderForTesting(std::string folder);
