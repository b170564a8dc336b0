// Class references: what a class is and descends from, the registry that finds classes by
// name (the layer's own among them), and components created from a reference.
#include <gtest/gtest.h>

#include "platform/ui/layerclasses.h"
#include "tests/ui/classes/testclasses.h"

namespace {

TEST(ClassReferences, TellKindsApartAndCreateByName)
{
    TTestForm form(nullptr);
    EXPECT_TRUE(form.InheritsFrom(TTestItem::StaticClass()));
    EXPECT_TRUE(form.InheritsFrom(TComponent::StaticClass()));
    EXPECT_FALSE(form.InheritsFrom(TTestPanel::StaticClass()));
    EXPECT_EQ(form.ClassName(), "TTestForm");
    EXPECT_EQ(form.ClassType()->parent, TTestRoot::StaticClass());

    RegisterTestClasses();
    EXPECT_EQ(FindClass("ttestitem"), TTestItem::StaticClass());
    EXPECT_EQ(FindClass("TComponent"), TComponent::StaticClass()); // the layer's own
    EXPECT_EQ(FindClass("TNope"), nullptr);
    EXPECT_THROW(GetClass("TNope"), EClassNotFound);
    TComponent owner(nullptr);
    TComponent* made = CreateComponent(FindClass("TTestItem"), &owner);
    EXPECT_EQ(made->ClassType(), TTestItem::StaticClass());
    EXPECT_EQ(made->GetOwner(), &owner);
    EXPECT_THROW(CreateComponent(TPersistent::StaticClass(), &owner), EComponentError);
}

// A class that forgot its ClassType override would load the wrong templates.
class TNoClassType : public TTestItem {
public:
    using TTestItem::TTestItem;
    static TClass StaticClass()
    {
        static const TClassInfo info = TPublished<TNoClassType, TTestItem>("TNoClassType");
        return &info;
    }
};

TEST(ClassReferences, CreateRefusesAClassWithoutItsOwnClassType)
{
    TComponent owner(nullptr);
    EXPECT_THROW(Create<TNoClassType>(&owner), EComponentError);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

} // namespace
