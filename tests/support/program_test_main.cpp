// The main of the test programs of the program's own windows: after its start-up steps.
// The closing tests run the rest of the program in a child process of their own.
#include "app/OrdinexModules.h"
#include "tests/support/testmain.h"

int main(int argc, char** argv) { return RunTestsInApplication(argc, argv, OrdinexModules()); }
