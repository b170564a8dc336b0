// The program's module list: every module's start-up step runs in dependency order, and
// two of them do work (the translation seam's exclusions, the 64-bit probe's entry points).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/OrdinexModules.h"
#include "lib/QMXi18n.h"

namespace {

TEST(ProgramModules, ListTheTranslationSeamAndTheProbeBeforeTheFormsInDependencyOrder)
{
    std::vector<std::string> names;
    for (const TModuleSteps& module : OrdinexModules())
        names.push_back(module.name);
    EXPECT_EQ(names, (std::vector<std::string>{"QMXi18n", "QMXWindows64", "QMXForms", "QMXFrames", "QMXFilenameEdit_U",
                                               "Main_U"}));
}

TEST(ProgramModules, TheTranslationSeamsStepInTheListMakesItsExclusions)
{
    std::vector<std::string> excluded;
    QMXSetExclusionHookForTesting([&](TClass cls, const std::string& property) {
        excluded.push_back(cls->name + (property.empty() ? "" : "." + property));
    });
    for (const TModuleSteps& module : OrdinexModules())
        if (module.startUp == QMXi18nModule.startUp)
            module.startUp();
    QMXSetExclusionHookForTesting({});
    EXPECT_EQ(excluded, (std::vector<std::string>{"TAction.Category", "TControl.HelpKeyword", "TNotebook.Pages",
                                                  "TControl.ImeName", "TFont"}));
}

} // namespace
