// Every shipped template whose class is registered loads and builds its form or frame,
// so a typo in one fails here rather than in front of the user.
#include <set>

#include <gtest/gtest.h>

#include "platform/rtl/resources.h"
#include "platform/rtl/templates.h"
#include "platform/ui/layerclasses.h"
#include "platform/ui/templateloader.h"
#include "tests/support/controltest.h"

namespace {

TEST(ShippedTemplatesTest, EveryTemplateOfARegisteredClassBuilds)
{
    std::set<std::string> built;
    for (const std::string& name : ResourceNames()) {
        if (!name.starts_with("templates/") || !name.ends_with(".tmpl"))
            continue;
        SCOPED_TRACE(name);
        TTemplate parsed = ParseTemplate(name, *FindResource(name));
        TClass cls = FindClass(parsed.root.className);
        if (!cls)
            continue; // its unit is not part of this program yet
        TComponent owner(nullptr);
        TComponent* instance = nullptr;
        ASSERT_NO_THROW(instance = CreateComponent(cls, &owner));
        if (auto* form = dynamic_cast<TCustomForm*>(instance)) {
            ShowActive(form); // makes every native as well
            form->Hide();
        }
        built.insert(parsed.root.className);
    }
    // The base classes' own templates are always there.
    EXPECT_TRUE(built.contains("TQMXForm"));
    EXPECT_TRUE(built.contains("TQMXFrame"));
}

} // namespace
