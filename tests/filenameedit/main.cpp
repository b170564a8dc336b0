// One application for the whole run, as in the program: the units' start-up steps, then
// the application object; the forms and Qt go at the end.
#include "app/Main_U.h"
#include "lib/QMXFilenameEdit_U.h"
#include "lib/QMXForms.h"
#include "lib/QMXFrames.h"
#include "lib/QMXi18n.h"
#include "platform/ui/forms.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const TModuleSteps kModules[] = {QMXi18nModule, QMXFormsModule, QMXFramesModule, QMXFilenameEdit_UModule,
                                  Main_UModule};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    RunStartUpSteps(kModules);
    Application->Initialize();
    Application->SetTitle("Ordinex");
    int result = RUN_ALL_TESTS();
    DoneApplication();
    RunShutDownSteps(kModules);
    return result;
}
