// The closing tests run the rest of the program in a child process of their own.
#include "app/OrdinexModules.h"
#include "tests/controls/testmain.h"

int main(int argc, char** argv)
{
    return RunTestsInApplication(argc, argv, OrdinexModules());
}
