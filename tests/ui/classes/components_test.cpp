// Components and their owners: freeing, names, removal notifications, the designing state.
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/classes/testclasses.h"

namespace {

using ::testing::ElementsAre;

// Builds small trees of owners and components and checks what ownership brings with it: the order
// of freeing, notices of removal, names unique within an owner, and the designing state. Trees are
// put together through one helper, which creates a component under an owner and then names it. The
// first test reads the shared log of what the test classes did; the others ask the components
// themselves.
TTestItem* Item(TComponent* owner, const std::string& name)
{
    auto* item = Create<TTestItem>(owner);
    item->SetName(name);
    return item;
}

TEST(Ownership, OwnerFreesWhatItOwnsLastInsertedFirst)
{
    auto owner = std::make_unique<TTestItem>(nullptr);
    owner->SetName("Owner");
    TTestItem* a = Item(owner.get(), "A");
    Item(owner.get(), "B");
    Item(a, "A1"); // owned in turn
    Item(owner.get(), "C");
    // Drops whatever building the tree logged, so that the exact match below sees only the frees.
    TestLog().clear();
    owner.reset();
    // A component logs before those it owns are freed, so Owner comes before C, and A before A1.
    EXPECT_THAT(TestLog(), ElementsAre("free Owner", "free C", "free B", "free A", "free A1"));
}

TEST(Ownership, FreeingAnOwnedComponentTakesItOutOfItsOwnerAndClearsTheField)
{
    // Declared directly and not through Create, the form gets no template children, so the two
    // items made below are all it owns.
    TTestForm form(nullptr);
    TTestItem* item = Item(&form, "Item1");
    form.Item1 = item;
    TTestItem* other = Item(&form, "Other");
    ASSERT_EQ(form.ComponentCount(), 2);
    delete item;
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), other);
    EXPECT_EQ(form.Item1, nullptr);
    // The list closes up after a removal: Other moves from index 1 to 0.
    EXPECT_EQ(other->ComponentIndex(), 0);
}

TEST(Ownership, SiblingsHearThatAComponentIsGone)
{
    TComponent owner(nullptr);
    TTestItem* a = Item(&owner, "A");
    TTestItem* b = Item(&owner, "B");
    a->SetBuddy(b);
    // SetBuddy only stores the pointer. The notice reaches a because both have the same owner,
    // with no FreeNotification call.
    delete b;
    EXPECT_EQ(a->GetBuddy(), nullptr);
}

TEST(Ownership, FreeNotificationReachesAComponentOfAnotherOwner)
{
    TComponent ownerA(nullptr), ownerB(nullptr);
    TTestItem* a = Item(&ownerA, "A");
    TTestItem* b = Item(&ownerB, "B");
    a->SetBuddy(b);
    // With different owners a hears nothing by itself, and without this request its buddy would be
    // left pointing at freed memory.
    b->FreeNotification(a);
    delete b;
    EXPECT_EQ(a->GetBuddy(), nullptr);
    // and the link does not outlive the listener
    TTestItem* c = Item(&ownerB, "C");
    c->FreeNotification(a);
    delete a;
    delete c; // must not tell the freed a
}

TEST(Ownership, InsertingMovesAComponentToItsNewOwner)
{
    TComponent first(nullptr), second(nullptr);
    TTestItem* item = Item(&first, "Item");
    second.InsertComponent(item);
    EXPECT_EQ(first.ComponentCount(), 0);
    // Lookup ignores case, so "item" finds "Item".
    EXPECT_EQ(second.FindComponent("item"), item);
    EXPECT_EQ(item->GetOwner(), &second);
}

TEST(Names, AreIdentifiersUniqueWithinTheirOwner)
{
    TComponent owner(nullptr);
    TTestItem* a = Item(&owner, "Alpha");
    TTestItem* b = Item(&owner, "Beta");
    // Uniqueness ignores case too, and a refused name must leave the old one in place.
    EXPECT_THROW(b->SetName("ALPHA"), EComponentError);
    EXPECT_EQ(b->GetName(), "Beta");
    for (const char* bad : {"1a", "a b", "a.b", "ä"})
        EXPECT_THROW(a->SetName(bad), EComponentError) << bad;
    a->SetName("_a1");
    EXPECT_EQ(owner.FindComponent("_A1"), a);
    a->SetName(""); // unnamed is allowed, and never found
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    TComponent other(nullptr);
    TTestItem* beta2 = Item(&other, "Beta");
    // The clash with b has to be found before beta2 leaves its old owner, or a failed insertion
    // would leave it with none.
    EXPECT_THROW(owner.InsertComponent(beta2), EComponentError);
    EXPECT_EQ(beta2->GetOwner(), &other); // stays where it was
}

TEST(Designing, AppliesToOwnedComponentsAndThoseCreatedLater)
{
    TComponent owner(nullptr);
    TTestItem* a = Item(&owner, "A");
    TTestItem* a1 = Item(a, "A1");
    owner.SetDesigning(true);
    EXPECT_TRUE(a->Designing());
    EXPECT_TRUE(a1->Designing());
    TTestItem* late = Item(a1, "Late");
    EXPECT_TRUE(late->Designing());
    // The state spreads downwards only: from a through a1 to late, while the owner keeps it.
    a->SetDesigning(false);
    EXPECT_TRUE(owner.Designing());
    EXPECT_FALSE(late->ComponentState().Contains(csDesigning));
}

} // namespace
