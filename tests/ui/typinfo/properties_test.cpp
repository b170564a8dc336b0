// Published properties: the list in declaration order, base class first, and reading
// and writing every kind by name and dotted path, with the values each kind refuses.
#include <gtest/gtest.h>

#include "platform/ui/typinfo.h"
#include "tests/ui/classes/testclasses.h"

namespace {

using Names = std::vector<std::string>;

TEST(PublishedProperties, ListedInDeclarationOrderBaseClassFirst)
{
    // The vectors are compared element by element, so order counts. Caption comes last because
    // TTestForm itself declares it, after all it inherits.
    EXPECT_EQ(PublishedPropertyNames(TTestForm::StaticClass()),
              (Names{"Name", "Tag", "Count", "Flag", "Text", "Path", "Kind", "Styles", "Inner", "Buddy", "OnPing",
                     "Caption"}));
    EXPECT_EQ(PublishedPropertyNames(TTestInner::StaticClass()), (Names{"Value", "Label"}));
}

TEST(PublishedProperties, KindsAndClassesAreDescribed)
{
    const TPropInfo* kind = FindPropInfo(TTestForm::StaticClass(), "kind"); // names ignore case
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->kind, TPropKind::Enumeration);
    // Compares addresses: the property must point to this very type description, not to an equal
    // copy.
    EXPECT_EQ(kind->enumType, &TTestKindType);
    EXPECT_EQ(FindPropInfo(TTestForm::StaticClass(), "Inner")->PropClass(), TTestInner::StaticClass());
    EXPECT_EQ(FindPropInfo(TTestForm::StaticClass(), "Buddy")->PropClass(), TTestItem::StaticClass());
    EXPECT_FALSE(FindPropInfo(TTestForm::StaticClass(), "Path")->writable);
    // The lookup covers a class and its ancestors, never its descendants.
    EXPECT_EQ(FindPropInfo(TTestItem::StaticClass(), "Caption"), nullptr); // TTestForm's own
}

// The value read can differ from the one written, because several written forms lead to one form
// on reading.
struct RoundTrip {
    const char* path;
    TPropValue written;
    TPropValue read;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoundTrip. It labels a case by its path.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.path; }

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, ReadsBackWhatWasWritten)
{
    // A new form for each case, so no value carries over from another.
    TTestForm form(nullptr);
    SetPropValue(&form, GetParam().path, GetParam().written);
    EXPECT_EQ(GetPropValue(&form, GetParam().path), GetParam().read);
}

// Ordinals count from zero, so 1 reads back as "tkSecond". A set reads back in declaration order
// whatever order it was written in, and as bits 2 is the second style, "tsB".
const RoundTrip kRoundTrips[] = {
    {"Count", 7LL, 7LL},
    {"Count", "cnMany", 42LL}, // a named constant
    {"Count", "CNFEW", 3LL},
    {"Flag", true, true},
    {"Flag", "true", true},
    {"Text", "Grüße", "Grüße"},
    {"Kind", "tkThird", "tkThird"},
    {"Kind", 1LL, "tkSecond"}, // by ordinal
    {"Styles", Names{"tsC", "tsA"}, Names{"tsA", "tsC"}},
    {"Styles", Names{}, Names{}},
    {"Styles", 2LL, Names{"tsB"}}, // by bits
    {"Inner.Value", -5LL, -5LL},
    {"inner.label", "x", "x"},
    {"Name", "Renamed", "Renamed"},
    {"Tag", 9LL, 9LL},
    {"Caption", "derived", "derived"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RoundTripTest, ::testing::ValuesIn(kRoundTrips));

TEST(PublishedProperties, ReferenceTakesAComponentOfItsClassOrNone)
{
    TTestForm form(nullptr);
    TTestItem buddy(nullptr);
    SetPropValue(&form, "Buddy", static_cast<TObject*>(&buddy));
    EXPECT_EQ(form.GetBuddy(), &buddy);
    EXPECT_EQ(GetPropValue(&form, "Buddy"), TPropValue(static_cast<TObject*>(&buddy)));
    // The empty alternative stands for no component and clears the reference.
    SetPropValue(&form, "Buddy", std::monostate{});
    EXPECT_EQ(form.GetBuddy(), nullptr);

    // A plain TComponent is an ancestor of TTestItem, not a kind of it, so the reference refuses
    // it.
    TComponent other(nullptr);
    EXPECT_THROW(SetPropValue(&form, "Buddy", static_cast<TObject*>(&other)), EPropertyError);
}

TEST(PublishedProperties, EventsBindByHandlerName)
{
    TTestForm form(nullptr);
    form.SetName("Form");
    TTestItem item(nullptr);
    item.SetName("Item");
    // Reading an event gives only whether a handler is bound, not which one.
    EXPECT_EQ(GetPropValue(&item, "OnPing"), TPropValue(false));
    // The handler is looked up on the form by name, ignoring case: "itemping" finds ItemPing.
    BindEvent(&item, "OnPing", &form, "itemping");
    EXPECT_EQ(GetPropValue(&item, "OnPing"), TPropValue(true));
    // The log is shared, so it is emptied for the comparison below to see this one call alone.
    TestLog().clear();
    item.OnPing(&item);
    EXPECT_EQ(TestLog(), Names{"Form.ItemPing from Item"});
    EXPECT_THROW(BindEvent(&item, "OnPing", &item, "ItemPing"), EPropertyError); // not TTestItem's
    // Text is a property but not an event, so binding is refused although the handler exists.
    EXPECT_THROW(BindEvent(&item, "Text", &form, "ItemPing"), EPropertyError);
}

struct Refused {
    const char* path;
    TPropValue value;
    const char* message;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.path; }

class RefusedTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedTest, RaisesAPropertyError)
{
    TTestForm form(nullptr);
    // Caught by hand because the message is compared too. An exception of another type is not
    // caught here and fails the test.
    try {
        SetPropValue(&form, GetParam().path, GetParam().value);
        FAIL() << "accepted";
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.message, GetParam().message);
    }
}

// The numbers lie just outside the ranges: Kind has ordinals 0 to 2, so 3 and -1 fail, and three
// styles fill the bits up to 7, so 8 fails. For a dotted path the message names the class where
// the search stopped, TTestInner for "Inner.Colour".
const Refused kRefused[] = {
    {"Colour", 1LL, "TTestForm has no property \"Colour\""},
    {"Inner.Colour", 1LL, "TTestInner has no property \"Colour\""},
    {"Text.Length", 1LL, "property Text has no properties of its own"},
    {"Path", "x", "property Path is read-only"},
    {"Text", 1LL, "value of the wrong kind for property Text"},
    {"Flag", "maybe", "invalid value \"maybe\" for property Flag"},
    {"Kind", 3LL, "invalid value 3 for property Kind"},
    {"Kind", -1LL, "invalid value -1 for property Kind"},
    {"Styles", 8LL, "invalid value 8 for property Styles"},
    {"Styles", Names{"tsD"}, "invalid value \"tsD\" for property Styles"},
    {"Inner", 1LL, "property Inner cannot be assigned; set its own properties"},
    {"OnPing", "ItemPing", "property OnPing is an event; bind it to a handler"},
};

INSTANTIATE_TEST_SUITE_P(Values, RefusedTest, ::testing::ValuesIn(kRefused));

TEST(PublishedProperties, ReadingAnUnknownPathRaises)
{
    TTestForm form(nullptr);
    // The first step, Inner, resolves and the second does not. An empty path is refused as well,
    // rather than meaning the object itself.
    EXPECT_THROW(GetPropValue(&form, "Inner.Nope"), EPropertyError);
    EXPECT_THROW(GetPropValue(&form, ""), EPropertyError);
}

} // namespace
