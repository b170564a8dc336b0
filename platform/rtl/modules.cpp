/*
 * Walks the module table forward to start and backward to stop, so a module shuts down after those
 * listed behind it.
 */
#include "platform/rtl/modules.h"

void RunStartUpSteps(std::span<const TModuleSteps> modules)
{
    for (const TModuleSteps& m : modules)
        if (m.startUp)
            m.startUp();
}

void RunShutDownSteps(std::span<const TModuleSteps> modules)
{
    for (auto m = modules.rbegin(); m != modules.rend(); ++m)
        if (m->shutDown)
            m->shutDown();
}
