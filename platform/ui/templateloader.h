#pragma once
// Building components from their class templates (resources/templates/<Class>.tmpl).

#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/templates.h"
#include "platform/ui/classes.h"

// Applies the template of each class from just below rootAncestor down to the instance's
// own class, most basic first (a class without a template is skipped), with the instance
// and every component it creates marked csLoading; then calls Loaded() on each of them,
// children before the component they sit in, the instance last. When this runs while an
// outer template is being applied (a frame created by its form's template), the Loaded()
// calls wait for the outer one, so the owner's settings are in place first.
// Returns whether any template was applied. Throws ETemplateError "File.tmpl(line): what".
//
// A template's children are created by class name (FindClass) owned by the instance, named,
// stored into the instance's field of that name, and handed SetParentComponent(the object
// they are nested in); "inherited" children are ones an earlier template created. Properties
// take dotted paths; an event takes the name of a handler of the instance's class; a
// reference takes a component name ("feInput" or "feInput.edFilename"), resolved once the
// whole template has been read.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor);

// The parsed template of a class: a test's text if one was given, otherwise the embedded
// one; nullptr when the class has none. Throws ETemplateError when its text does not parse.
const TTemplate* FindClassTemplate(std::string_view className);

// Test seam: use text as the template of className (std::nullopt: back to the embedded one).
void SetTemplateSourceForTesting(const std::string& className, std::optional<std::string> text);
