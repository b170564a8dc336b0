#pragma once
// QMXi18n: the one point where a window's user-interface texts would be
// translated, and the classes and properties whose texts never are. This
// program translates nothing: the texts stay as the templates give them.

#include <functional>
#include <string>

#include "platform/rtl/modules.h"
#include "platform/ui/classes.h"

// Called for each new window; leaves every text unchanged.
void QMXTranslateForm(TComponent* component);

// Mark a class, or one property of a class, as never to be translated; nothing is recorded.
void QMXExcludeClassFromTranslation(TClass cls);
void QMXExcludePropertyFromTranslation(TClass cls, const std::string& propertyName);

// Start-up step: excludes TAction "Category", TControl "HelpKeyword", TNotebook "Pages",
// TControl "ImeName" and the class TFont, in that order.
extern const TModuleSteps QMXi18nModule;

// Test seam: sees every exclusion as it is made (propertyName empty for a class).
using TQMXExclusionHook = std::function<void(TClass cls, const std::string& propertyName)>;
void QMXSetExclusionHookForTesting(TQMXExclusionHook hook);
