/*
 * Gathers the units' start-up and shut-down steps in one static table, so the returned span stays
 * valid after the call.
 */
#include "app/OrdinexModules.h"

#include "app/Main_U.h"
#include "lib/QMXFilenameEdit_U.h"
#include "lib/QMXForms.h"
#include "lib/QMXFrames.h"
#include "lib/QMXWindows64.h"
#include "lib/QMXi18n.h"

std::span<const TModuleSteps> OrdinexModules()
{
    static const TModuleSteps modules[] = {
        QMXi18nModule, QMXWindows64Module, QMXFormsModule, QMXFramesModule, QMXFilenameEdit_UModule, Main_UModule,
    };
    return modules;
}
