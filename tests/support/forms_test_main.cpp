// The main of the test programs of forms and frames: after the QMX units' start-up steps.
#include "lib/QMXForms.h"
#include "lib/QMXFrames.h"
#include "lib/QMXi18n.h"
#include "tests/support/testmain.h"

int main(int argc, char** argv)
{
    static const TModuleSteps modules[] = {QMXi18nModule, QMXFormsModule, QMXFramesModule};
    return RunTestsInApplication(argc, argv, modules);
}
