// One application for the whole run, as in the program: the units' start-up steps, then
// the application object; the forms and Qt go at the end.
#include "lib/QMXForms.h"
#include "lib/QMXFrames.h"
#include "lib/QMXi18n.h"
#include "platform/ui/forms.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const TModuleSteps kModules[] = {QMXi18nModule, QMXFormsModule, QMXFramesModule};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0); // a display of its own when none is asked for
    RunStartUpSteps(kModules);
    Application->Initialize();
    Application->SetTitle("Ordinex");
    int result = RUN_ALL_TESTS();
    DoneApplication();
    RunShutDownSteps(kModules);
    return result;
}
