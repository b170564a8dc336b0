/*
 * Passes the arguments' bytes on unconverted and returns the exit status.
 */
#include "cli/RunOrdinexConvert.h"

// Skips argv[0]: three argv entries give two args.
int main(int argc, char** argv) { return RunOrdinexConvert(std::vector<std::string>(argv + 1, argv + argc)); }
