// Every shipped template builds with the filename edit registered, the program's main
// window included, whose two fields lay themselves out from its settings.
#include <set>

#include <gtest/gtest.h>

#include "app/Main_U.h"
#include "lib/QMXFilenameEdit_U.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/templates.h"
#include "platform/ui/layerclasses.h"
#include "platform/ui/stdctrls.h"
#include "tests/lib/filenameedit/fetest.h"
#include "tests/lib/filenameedit/fieldsform.h"

namespace {

TEST(ShippedTemplates, EveryOneBuildsAndShows)
{
    std::set<std::string> built;
    for (const std::string& name : ResourceNames()) {
        if (!name.starts_with("templates/") || !name.ends_with(".tmpl"))
            continue;
        SCOPED_TRACE(name);
        const TTemplate parsed = ParseTemplate(name, *FindResource(name));
        // The class comes from the name written in the template's root, so a class that was never
        // registered gives null here.
        TClass cls = FindClass(parsed.root.className);
        ASSERT_NE(cls, nullptr) << "no class " << parsed.root.className;
        // A new owner per round frees the instance at the end of the round, before the next
        // template is built.
        TComponent owner(nullptr);
        TComponent* instance = nullptr;
        ASSERT_NO_THROW(instance = CreateComponent(cls, &owner));
        // Roots that are no forms, such as the filename edit's frame, are created but not shown on
        // their own.
        if (auto* form = dynamic_cast<TCustomForm*>(instance)) {
            ShowActive(form); // makes every native too
            form->Hide();
        }
        built.insert(parsed.root.className);
    }
    // An empty list of resources, or a filter that matches none, would pass the loop without
    // testing anything; these two names rule that out.
    EXPECT_TRUE(built.contains("TQMXFilenameEdit"));
    EXPECT_TRUE(built.contains("TForm1"));
}

TEST(ShippedTemplates, TheMainWindowsFieldsAreOpenAndSaveFieldsOf405By21)
{
    TOwned<TForm1> form(Create<TForm1>(nullptr));
    struct Expected {
        TQMXFilenameEdit* field;
        TQMXFilenamEditType kind;
        const char* filename;
    } fields[] = {{form->feInput, fetOpen, "default.po"}, {form->feOutput, fetSave, "output.po"}};
    for (const Expected& e : fields) {
        ASSERT_NE(e.field, nullptr);
        SCOPED_TRACE(e.field->GetName());
        EXPECT_EQ(e.field->GetFilenameEditType(), e.kind);
        EXPECT_EQ(e.field->GetFilename(), e.filename);
        EXPECT_EQ(e.field->GetDefaultExt(), ".po");
        EXPECT_EQ(e.field->GetWidth(), 405);
        EXPECT_EQ(e.field->GetHeight(), 21);
        // From the width of 405 the button takes 21, which puts it at 384, and the gap of 5 leaves
        // 379 for the edit.
        EXPECT_EQ(e.field->edFilename->GetWidth(), 379);
        EXPECT_EQ(e.field->pbBrowse->GetLeft(), 384);
        EXPECT_EQ(e.field->pbBrowse->GetWidth(), 21);
        EXPECT_EQ(e.field->pbBrowse->GetHeight(), 21);
        EXPECT_EQ(e.field->pbBrowse->GetCaption(), "...");
    }
}

} // namespace
