// Every template built into the program parses, and its root is the class the
// file is named after (templates/TForm1.tmpl holds "object Form1: TForm1").
#include <gtest/gtest.h>

#include "platform/rtl/resources.h"
#include "platform/rtl/templates.h"

namespace {

TEST(EmbeddedTemplates, EachParsesWithItsClassAsRoot)
{
    const std::string prefix = "templates/", suffix = ".tmpl";
    int checked = 0;
    for (const std::string& name : ResourceNames()) {
        if (!name.starts_with(prefix) || !name.ends_with(suffix))
            continue;
        SCOPED_TRACE(name);
        const std::string* text = FindResource(name);
        ASSERT_NE(text, nullptr);
        TTemplate parsed;
        ASSERT_NO_THROW(parsed = ParseTemplate(name, *text));
        EXPECT_EQ(parsed.root.className, name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no templates are embedded yet";
}

} // namespace
