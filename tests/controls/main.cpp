/*
 * Hands RunTestsInApplication the modules whose start-up steps precede the tests and shut-down
 * steps follow them.
 */
#include "lib/QMXForms.h"
#include "lib/QMXFrames.h"
#include "lib/QMXi18n.h"
#include "tests/controls/testmain.h"

int main(int argc, char** argv)
{
    static const TModuleSteps modules[] = {QMXi18nModule, QMXFormsModule, QMXFramesModule};
    return RunTestsInApplication(argc, argv, modules);
}
