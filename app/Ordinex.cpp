// Ordinex: renumbers the %s, %d and %c placeholders of a translation catalogue.

#include "app/Main_U.h"
#include "lib/QMXFilenameEdit_U.h"
#include "lib/QMXForms.h"
#include "lib/QMXFrames.h"
#include "lib/QMXWindows64.h"
#include "lib/QMXi18n.h"
#include "platform/rtl/modules.h"
#include "platform/ui/forms.h"

#include <iterator>

namespace {

// In dependency order; shut down in reverse.
const TModuleSteps kModules[] = {
    QMXi18nModule, QMXWindows64Module, QMXFormsModule, QMXFramesModule, QMXFilenameEdit_UModule, Main_UModule,
};

} // namespace

int main()
{
    RunStartUpSteps(kModules);
    Application->Initialize();
    Application->SetMainFormOnTaskBar(true);
    Application->SetTitle("Ordinex");
    Application->CreateForm(Form1);
    Application->Run();
    DoneApplication();
    RunShutDownSteps(kModules);
    return 0;
}
