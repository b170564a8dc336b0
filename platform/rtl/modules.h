#pragma once
// Module start-up and shut-down steps. The program lists its modules in dependency
// order in its entry, so nothing depends on the order of static initialisers.

#include <span>

struct TModuleSteps {
    const char* name;
    void (*startUp)();  // nullptr: nothing to do at start
    void (*shutDown)(); // nullptr: nothing to do at exit
};

// Runs the start-up steps first to last.
void RunStartUpSteps(std::span<const TModuleSteps> modules);
// Runs the shut-down steps last to first.
void RunShutDownSteps(std::span<const TModuleSteps> modules);
