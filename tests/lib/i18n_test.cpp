// QMXi18n: the start-up exclusions, in order and naming real properties, and a
// translation pass that leaves every text as it was.
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lib/QMXi18n.h"
#include "tests/ui/classes/testclasses.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

TEST(QMXi18n, StartUpStepExcludesItsPropertiesAndClassInOrder)
{
    std::vector<std::pair<std::string, std::string>> seen;
    std::vector<std::string> unknown;
    // The hook sees each exclusion as a class and a property name. An empty name stands for the
    // whole class, as with TFont, so it is not looked up among the properties.
    QMXSetExclusionHookForTesting([&](TClass cls, const std::string& property) {
        seen.emplace_back(cls->name, property);
        if (!property.empty() && !FindPropInfo(cls, property))
            unknown.push_back(cls->name + "." + property);
    });
    const TModuleSteps modules[] = {QMXi18nModule};
    RunStartUpSteps(modules);
    RunShutDownSteps(modules);
    // The hook refers to the two local lists, so it must be gone before they are.
    QMXSetExclusionHookForTesting({});
    // ElementsAre also fails on a missing, extra or reordered entry.
    EXPECT_THAT(seen, ElementsAre(Pair("TAction", "Category"), Pair("TControl", "HelpKeyword"),
                                  Pair("TNotebook", "Pages"), Pair("TControl", "ImeName"), Pair("TFont", "")));
    EXPECT_THAT(unknown, ::testing::IsEmpty()); // every excluded property is published
}

// Every string property of a component and the components it owns, by path.
void CollectTexts(TObject* object, const std::string& prefix, std::map<std::string, std::string>& texts)
{
    // Keys tell the route: a property that holds an object adds its name and a dot, an owned
    // component its name and a slash, as in Label1/Inner.Label. Null objects are skipped.
    for (const TPropInfo* p : GetPropList(object->ClassType())) {
        if (p->kind == TPropKind::String)
            texts[prefix + p->name] = std::get<std::string>(p->get(object));
        else if (p->kind == TPropKind::Class)
            if (auto* inner = std::get<TObject*>(p->get(object)))
                CollectTexts(inner, prefix + p->name + ".", texts);
    }
    if (auto* component = dynamic_cast<TComponent*>(object))
        for (int i = 0; i < component->ComponentCount(); ++i)
            CollectTexts(component->Components(i), prefix + component->Components(i)->GetName() + "/", texts);
}

TEST(QMXi18n, TranslatingAFormLeavesEveryTextUnchanged)
{
    TTestForm form(nullptr);
    form.SetName("Form1");
    form.Caption = "&Input filename:";
    // A text with %s, %d and %1 would change if the pass treated it as a format.
    form.SetText(
        "Please enter the name of the translation file to convert from %s, %d style parameters to %1, %2 style:");
    auto* item = Create<TTestItem>(&form);
    item->SetName("Label1");
    item->SetText("&Output filename:");
    item->GetInner()->Label = "Grüße";
    std::map<std::string, std::string> before, after;
    CollectTexts(&form, "", before);
    QMXTranslateForm(&form);
    CollectTexts(&form, "", after);
    EXPECT_EQ(after, before);
    // Comparing the maps would succeed even if both were empty; this key proves that the walk
    // reached a nested object.
    EXPECT_EQ(after.at("Label1/Inner.Label"), "Grüße");
}

} // namespace
