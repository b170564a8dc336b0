/*
 * Provides the translation calls without translating: forms are left alone, and exclusions go only
 * to a hook, if one is set. The start-up step announces the fixed exclusions through the same two
 * functions.
 */
#include "lib/QMXi18n.h"

#include "platform/ui/actnlist.h"
#include "platform/ui/controls.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/graphics.h"

namespace {

TQMXExclusionHook& ExclusionHook()
{
    // Made on first use, so it exists however early an exclusion is made.
    static TQMXExclusionHook hook;
    return hook;
}

void StartUp()
{
    QMXExcludePropertyFromTranslation(TAction::StaticClass(), "Category");
    QMXExcludePropertyFromTranslation(TControl::StaticClass(), "HelpKeyword");
    QMXExcludePropertyFromTranslation(TNotebook::StaticClass(), "Pages");
    QMXExcludePropertyFromTranslation(TControl::StaticClass(), "ImeName");
    QMXExcludeClassFromTranslation(TFont::StaticClass());
}

} // namespace

void QMXTranslateForm(TComponent* /*component*/) {}

void QMXExcludeClassFromTranslation(TClass cls)
{
    // Calling an empty std::function would throw, so the hook is tested first.
    if (ExclusionHook())
        ExclusionHook()(cls, {});
}

void QMXExcludePropertyFromTranslation(TClass cls, const std::string& propertyName)
{
    if (ExclusionHook())
        ExclusionHook()(cls, propertyName);
}

const TModuleSteps QMXi18nModule = {"QMXi18n", StartUp, nullptr};

void QMXSetExclusionHookForTesting(TQMXExclusionHook hook) { ExclusionHook() = std::move(hook); }
