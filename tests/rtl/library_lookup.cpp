// Prints where LoadLibrary finds a library and whether it exports a name:
// run from a copy of this program to see the lookup of an installed one.
#include <iostream>

#include "platform/rtl/dynlibs.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::cout << FindLibraryFile(argv[1]) << '\n';
    HMODULE library = LoadLibrary(argv[1]);
    if (library == nullptr)
        return 1;
    std::cout << argv[2] << (GetProcAddress(library, argv[2]) != nullptr ? " found" : " missing") << '\n';
    return FreeLibrary(library) ? 0 : 1;
}
