// Building components from the templates of their class chain: base first, a later
// template overriding an earlier one, children, fields, handlers, references, nested
// templated children, the Loaded() pass, and templates that name what does not exist.
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/templateloader.h"
#include "tests/ui/classes/testclasses.h"

namespace {

using ::testing::ElementsAre;

// Feeds template texts to the loader and checks the component trees that come out. Before each
// test the fixture registers the test classes and installs a base, a panel and a derived template
// under their class names; creating a form then applies the templates of its class chain, and each
// panel child brings in its own. Results are read from the finished components and from the shared
// log, which is emptied once the setup is done. The failing cases swap in one faulty template,
// compare the error message and check that the owner is left empty.
const char* const kFormTemplate = R"(object TestForm: TTestForm
  Text = 'base'
  Count = 1
  Flag = True
  Caption = 'from base'
  object Item1: TTestItem
    Text = 'one'
    Count = 10
  end
  object Panel1: TTestPanel
    Text = 'set by the form'
    OnPing = ItemPing
  end
end
)";

// Applied to each TTestPanel child before the settings that the form's template gives that child.
// The root name TestPanel lasts only until the form's template names the child Panel1 or Panel2.
const char* const kPanelTemplate = R"(object TestPanel: TTestPanel
  Text = 'panel'
  object Knob: TTestItem
    Count = 3
  end
end
)";

// An "inherited" entry changes a child the base template made, an "object" entry adds a new one.
// Item1 refers to Item2, which is declared further down, so references can be resolved only once
// the later children exist.
const char* const kDerivedTemplate = R"(inherited DerivedForm: TTestDerivedForm
  Count = 2
  OnPing = DerivedPing
  inherited Item1: TTestItem
    Count = 11
    Buddy = Item2
  end
  inherited Panel1: TTestPanel
    inherited Knob: TTestItem
      Text = 'knob set by the form'
    end
  end
  object Item2: TTestItem
    Kind = tkThird
    Styles = [tsA, tsC]
    Inner.Value = 5
    Inner.Label = 'inner'
    Count = cnMany
    Buddy = Panel1.Knob
    OnPing = ItemPing
  end
  object Panel2: TTestPanel
  end
end
)";

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Templates name their classes as text, so the classes have to be registered before a
        // template is loaded.
        RegisterTestClasses();
        SetTemplateSourceForTesting("TTestForm", kFormTemplate);
        SetTemplateSourceForTesting("TTestPanel", kPanelTemplate);
        SetTemplateSourceForTesting("TTestDerivedForm", kDerivedTemplate);
        TestLog().clear();
    }
    void TearDown() override
    {
        // The sources are kept by class name outside the fixture; without this they would carry
        // over into the next test.
        for (const char* name : {"TTestForm", "TTestPanel", "TTestDerivedForm"})
            SetTemplateSourceForTesting(name, std::nullopt);
    }

    // Owns what the tests create, so they hold plain pointers and free nothing. It is destroyed
    // with the fixture, after TearDown.
    std::unique_ptr<TComponent> owner_ = std::make_unique<TComponent>(nullptr);
};

// The message of the template error that creating a T raises.
template <class T> std::string CreationError(TComponent* owner)
{
    // Any other exception passes through and fails the test. If creation succeeds, the component
    // stays with the owner, and the text returned matches none of the expected messages.
    try {
        Create<T>(owner);
    } catch (const ETemplateError& e) {
        return e.message;
    }
    return "no error";
}

// Keeps the log's order and repeats, so an ElementsAre on the result checks both how often and in
// which order one kind of event happened.
std::vector<std::string> LogStartingWith(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : TestLog())
        if (line.starts_with(prefix))
            lines.push_back(line);
    return lines;
}

TEST_F(TemplatesTest, BaseTemplateFirstThenDerivedOverrides)
{
    auto* form = Create<TTestDerivedForm>(owner_.get());

    EXPECT_EQ(form->GetName(), "DerivedForm");
    EXPECT_EQ(form->GetCount(), 2);     // overridden
    EXPECT_EQ(form->GetText(), "base"); // inherited, not overridden
    EXPECT_TRUE(form->Flag);
    EXPECT_EQ(form->Caption, "from base");
    // The log line carries the name the form had at that moment. The base template names it
    // TestForm before setting Count to 1, and the derived one renames it before setting 2, so the
    // prefix tells which template made the setting.
    EXPECT_THAT(LogStartingWith("set TestForm.Count"), ElementsAre("set TestForm.Count=1"));
    EXPECT_THAT(LogStartingWith("set DerivedForm.Count"), ElementsAre("set DerivedForm.Count=2"));
    // the base's setting came first
    auto base = std::find(TestLog().begin(), TestLog().end(), "set TestForm.Count=1");
    auto derived = std::find(TestLog().begin(), TestLog().end(), "set DerivedForm.Count=2");
    // Both iterators point into the same vector, so the smaller one is the earlier entry.
    EXPECT_LT(base, derived);

    ASSERT_NE(form->Item1, nullptr);
    EXPECT_EQ(form->Item1->GetText(), "one"); // base's child, modified by "inherited"
    // The base template set 10 and the derived one 11; Text is not mentioned again and stays
    // "one".
    EXPECT_EQ(form->Item1->GetCount(), 11);
    EXPECT_EQ(form->Item1->GetOwner(), form);
    EXPECT_EQ(form->Item1->ParentComponent, form);
}

TEST_F(TemplatesTest, EveryValueKindReachesItsProperty)
{
    auto* form = Create<TTestDerivedForm>(owner_.get());
    TTestItem* item2 = form->Item2;
    ASSERT_NE(item2, nullptr);
    EXPECT_EQ(form->FindComponent("Item2"), item2);
    EXPECT_EQ(item2->GetKind(), tkThird);
    EXPECT_EQ(item2->Styles, (TTestStyles{tsA, tsC}));
    // A dotted name such as Inner.Value is followed into the nested object, which the item already
    // holds; the template does not create it.
    EXPECT_EQ(item2->GetInner()->Value, 5);
    EXPECT_EQ(item2->GetInner()->Label, "inner");
    // The template says cnMany, which TTestCountIdents maps to 42.
    EXPECT_EQ(item2->GetCount(), 42);
    // references, also to a component declared further down and one owned by a child
    EXPECT_EQ(form->Item1->GetBuddy(), item2);
    ASSERT_NE(form->Panel1, nullptr);
    EXPECT_EQ(item2->GetBuddy(), form->Panel1->Knob);
}

TEST_F(TemplatesTest, EventsBindToHandlersOfTheRootBeingLoaded)
{
    auto* form = Create<TTestDerivedForm>(owner_.get());
    // Stops here if an event is unbound, since the calls below would otherwise invoke an empty
    // handler.
    ASSERT_TRUE(form->OnPing && form->Item2->OnPing && form->Panel1->OnPing);
    form->OnPing(form);
    form->Item2->OnPing(form->Item2);
    form->Panel1->OnPing(form->Panel1);
    // Panel1's event was set by the base template and Item2's by the derived one, yet both
    // handlers run on the form being loaded, not on the component that raised the event. The form
    // reports its final name, even for the binding made while it was called TestForm.
    EXPECT_THAT(LogStartingWith("DerivedForm."),
                ElementsAre("DerivedForm.DerivedPing from DerivedForm", "DerivedForm.ItemPing from Item2",
                            "DerivedForm.ItemPing from Panel1"));
}

TEST_F(TemplatesTest, ChildWithItsOwnTemplateGetsItThenTheOwnersSettings)
{
    auto* form = Create<TTestDerivedForm>(owner_.get());
    TTestPanel* panel = form->Panel1;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "Panel1");
    EXPECT_EQ(panel->GetText(), "set by the form");
    ASSERT_NE(panel->Knob, nullptr);
    EXPECT_EQ(panel->Knob->GetOwner(), panel);
    // Count comes from the panel's own template, and Text from the nested "inherited Knob" entry
    // in the form's template, which must find the Knob already made.
    EXPECT_EQ(panel->Knob->GetCount(), 3);
    EXPECT_EQ(panel->Knob->GetText(), "knob set by the form");

    // a second panel of the same class on the same owner: both template roots are
    // named TestPanel until the owner's template names them
    auto* panel2 = dynamic_cast<TTestPanel*>(form->FindComponent("Panel2"));
    ASSERT_NE(panel2, nullptr);
    // The entry for Panel2 is empty, so the value from the panel's own template remains.
    EXPECT_EQ(panel2->GetText(), "panel");
    EXPECT_NE(panel2->Knob, panel->Knob);
}

TEST_F(TemplatesTest, LoadedRunsOnceForEachComponentChildrenFirstAfterAllTemplates)
{
    auto* form = Create<TTestDerivedForm>(owner_.get());
    // Each line shows the owner's name and then the component's. Knob appears under Panel1 and not
    // TestPanel, so the pass runs after the renaming. The form has one line although two templates
    // were applied to it.
    EXPECT_THAT(LogStartingWith("loaded "),
                ElementsAre("loaded DerivedForm.Item1", "loaded Panel1.Knob", "loaded DerivedForm.Panel1",
                            "loaded DerivedForm.Item2", "loaded Panel2.Knob", "loaded DerivedForm.Panel2",
                            "loaded DerivedForm"));
    // the panel's Loaded saw what its owner's template set, and its flag already cleared
    EXPECT_EQ(form->Panel1->TextWhenLoaded, "set by the form");
    // The field starts out true, so false proves that Loaded ran and found the flag cleared.
    EXPECT_FALSE(form->Panel1->LoadingWhenLoaded);
    for (TComponent* c : {static_cast<TComponent*>(form), static_cast<TComponent*>(form->Panel1),
                          static_cast<TComponent*>(form->Panel1->Knob)})
        EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->GetName();
}

TEST_F(TemplatesTest, ClassWithoutTemplateTakesItsAncestorsTemplate)
{
    auto* form = Create<TTestBareForm>(owner_.get());
    EXPECT_EQ(form->GetName(), "TestForm");
    // The values are the base template's 1 and 10, not 2 and 11: the derived form is a sibling
    // class, outside this chain.
    EXPECT_EQ(form->GetCount(), 1);
    ASSERT_NE(form->Item1, nullptr);
    EXPECT_EQ(form->Item1->GetCount(), 10);
}

TEST_F(TemplatesTest, ComponentsCreatedWithADesigningOwnerAreDesigning)
{
    // Has to be set before the form is created, as the components take the state from their owner
    // when they join it. Knob gets it through three levels: owner, form, panel.
    owner_->SetDesigning(true);
    auto* form = Create<TTestDerivedForm>(owner_.get());
    EXPECT_TRUE(form->Designing());
    EXPECT_TRUE(form->Item2->Designing());
    EXPECT_TRUE(form->Panel1->Knob->Designing());
    owner_->SetDesigning(false);
    EXPECT_FALSE(form->Panel1->Knob->Designing());
}

struct BadCase {
    const char* title;
    const char* derivedTemplate;
    const char* message;
};

// The base template stays valid in each case. In the messages for invalid values, an identifier
// appears in double quotes, a string in single quotes and a number bare, so 'tkFirst' and
// "tkFourth" show which kind of value was given.
const BadCase kBadCases[] = {
    {"unknown class", "inherited DerivedForm: TTestDerivedForm\n  object X: TNope\n  end\nend\n",
     "TTestDerivedForm.tmpl(2): unknown class TNope"},
    {"unknown property", "inherited DerivedForm: TTestDerivedForm\n  Colour = 1\nend\n",
     "TTestDerivedForm.tmpl(2): TTestDerivedForm has no property \"Colour\""},
    {"unknown nested property", "inherited DerivedForm: TTestDerivedForm\n  Text = 'x'\n  Inner.Nope = 1\nend\n",
     "TTestDerivedForm.tmpl(3): TTestInner has no property \"Nope\""},
    {"path through a plain property", "inherited DerivedForm: TTestDerivedForm\n  Count.Value = 1\nend\n",
     "TTestDerivedForm.tmpl(2): property Count has no properties of its own"},
    {"unknown enumeration value", "inherited DerivedForm: TTestDerivedForm\n  Kind = tkFourth\nend\n",
     "TTestDerivedForm.tmpl(2): invalid value \"tkFourth\" for property Kind"},
    {"unknown set member", "inherited DerivedForm: TTestDerivedForm\n  Styles = [tsA, tsZ]\nend\n",
     "TTestDerivedForm.tmpl(2): invalid value \"tsZ\" for property Styles"},
    {"unknown integer constant", "inherited DerivedForm: TTestDerivedForm\n  Count = cnNone\nend\n",
     "TTestDerivedForm.tmpl(2): invalid value \"cnNone\" for property Count"},
    {"integer for a string", "inherited DerivedForm: TTestDerivedForm\n  Text = 12\nend\n",
     "TTestDerivedForm.tmpl(2): invalid value 12 for property Text"},
    {"string for an enumeration", "inherited DerivedForm: TTestDerivedForm\n  Kind = 'tkFirst'\nend\n",
     "TTestDerivedForm.tmpl(2): invalid value 'tkFirst' for property Kind"},
    {"not a boolean", "inherited DerivedForm: TTestDerivedForm\n  Flag = Yes\nend\n",
     "TTestDerivedForm.tmpl(2): invalid value \"Yes\" for property Flag"},
    {"value for a nested object", "inherited DerivedForm: TTestDerivedForm\n  Inner = 1\nend\n",
     "TTestDerivedForm.tmpl(2): invalid value 1 for property Inner"},
    {"read-only property", "inherited DerivedForm: TTestDerivedForm\n  Path = 'x'\nend\n",
     "TTestDerivedForm.tmpl(2): property Path is read-only"},
    {"unknown handler", "inherited DerivedForm: TTestDerivedForm\n  OnPing = FormPing\nend\n",
     "TTestDerivedForm.tmpl(2): TTestDerivedForm has no handler \"FormPing\""},
    {"unknown component reference",
     "inherited DerivedForm: TTestDerivedForm\n  object Item2: TTestItem\n    Buddy = Item9\n  end\nend\n",
     "TTestDerivedForm.tmpl(3): unknown component Item9"},
    {"inherited child that does not exist",
     "inherited DerivedForm: TTestDerivedForm\n  inherited Item7: TTestItem\n  end\nend\n",
     "TTestDerivedForm.tmpl(2): no inherited component named Item7"},
    {"inherited child of another class",
     "inherited DerivedForm: TTestDerivedForm\n  inherited Item1: TTestPanel\n  end\nend\n",
     "TTestDerivedForm.tmpl(2): Item1 is a TTestItem, not a TTestPanel"},
    {"second child of one name", "inherited DerivedForm: TTestDerivedForm\n  object Item1: TTestItem\n  end\nend\n",
     "TTestDerivedForm.tmpl(2): a component named Item1 already exists"},
    {"child of the wrong class for its field",
     "inherited DerivedForm: TTestDerivedForm\n  object Extra: TTestItem\n  end\nend\n",
     "TTestDerivedForm.tmpl(2): field Extra holds a TTestPanel, not a TTestItem"},
    {"template of another class", "object TestForm: TTestForm\nend\n",
     "TTestDerivedForm.tmpl(1): the template of TTestDerivedForm describes TTestForm"},
    {"invalid component name",
     "inherited DerivedForm: TTestDerivedForm\n  object Item2: TTestItem\n    Name = 'no way'\n  end\nend\n",
     "TTestDerivedForm.tmpl(3): component name \"no way\" is not valid"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.title; }

// Takes over the fixture's SetUp, so the good templates are in place before the test replaces the
// derived one.
class BadTemplateTest : public TemplatesTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadTemplateTest, IsRejectedNamingTemplateAndLineAndLeavesNothingBehind)
{
    SetTemplateSourceForTesting("TTestDerivedForm", GetParam().derivedTemplate);
    EXPECT_EQ(CreationError<TTestDerivedForm>(owner_.get()), GetParam().message);
    // The error comes while the form is already under construction with the owner, so the loader
    // must take the unfinished form and its children away again.
    EXPECT_EQ(owner_->ComponentCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTemplateTest, ::testing::ValuesIn(kBadCases), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores here, so "not a boolean" becomes
    // "not_a_boolean". The names must be unique, so two titles may not differ in punctuation
    // alone.
    std::string name;
    for (const char* p = info.param.title; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST_F(TemplatesTest, ErrorInANestedChildsTemplateNamesThatTemplate)
{
    SetTemplateSourceForTesting("TTestPanel", "object TestPanel: TTestPanel\n  Text = 'a'\n  Count = 'x'\nend\n");
    EXPECT_EQ(CreationError<TTestForm>(owner_.get()), "TTestPanel.tmpl(3): invalid value 'x' for property Count");
    EXPECT_EQ(owner_->ComponentCount(), 0);
}

TEST_F(TemplatesTest, TextThatDoesNotParseIsReportedWithItsLine)
{
    SetTemplateSourceForTesting("TTestDerivedForm", "inherited DerivedForm: TTestDerivedForm\n  Text = 'open\nend\n");
    EXPECT_THAT(CreationError<TTestDerivedForm>(owner_.get()), ::testing::StartsWith("TTestDerivedForm.tmpl(2): "));
}

} // namespace
