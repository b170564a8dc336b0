// One application for the whole run, started as the program starts it: its modules'
// start-up steps in its order, the application object, the task-bar setting and the
// title. The closing tests run the rest of the program in a child process of their own.
#include "app/Main_U.h"
#include "lib/QMXFilenameEdit_U.h"
#include "lib/QMXForms.h"
#include "lib/QMXFrames.h"
#include "lib/QMXWindows64.h"
#include "lib/QMXi18n.h"
#include "platform/ui/forms.h"
#include "tests/app/apptest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// As in app/Ordinex.cpp.
const TModuleSteps kModules[] = {
    QMXi18nModule, QMXWindows64Module, QMXFormsModule, QMXFramesModule, QMXFilenameEdit_UModule, Main_UModule,
};

} // namespace

std::span<const TModuleSteps> ProgramModules() { return kModules; }

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A child re-runs this program from the start, without the parent's Qt state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    RunStartUpSteps(kModules);
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle("Ordinex");
    int result = RUN_ALL_TESTS();
    DoneApplication();
    RunShutDownSteps(kModules);
    return result;
}
