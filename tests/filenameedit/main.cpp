/*
 * Hands the command line and OrdinexModules() to RunTestsInApplication and returns its result.
 */
#include "app/OrdinexModules.h"
#include "tests/controls/testmain.h"

int main(int argc, char** argv)
{
    return RunTestsInApplication(argc, argv, OrdinexModules());
}
