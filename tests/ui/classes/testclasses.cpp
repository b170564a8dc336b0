/*
 * Publishes the properties, template fields and handlers of the test components and records what
 * those components do. Each StaticClass builds its class description once, on first use, and
 * returns the same pointer from then on, naming its base class so that descriptions form a chain.
 * Setters, loading, destruction and event handlers append to one shared log, so a test can compare
 * the order of events across several objects. RegisterTestClasses hands the descriptions over for
 * lookup.
 */
#include "tests/ui/classes/testclasses.h"

#include "platform/ui/templateloader.h"

// The log lives as long as the program and nothing here empties it, so entries from earlier work
// stay until a caller clears it through the reference.
std::vector<std::string>& TestLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace {

// Qualifies with the direct owner only: Item1 owned by Form gives "Form.Item1". With no owner, or
// an unnamed one, the bare name is returned without a leading dot.
std::string PathName(const TComponent* c)
{
    return c->GetOwner() && !c->GetOwner()->GetName().empty() ? c->GetOwner()->GetName() + "." + c->GetName()
                                                              : c->GetName();
}

} // namespace

TClass TTestInner::StaticClass()
{
    static const TClassInfo info = TPublished<TTestInner, TPersistent>("TTestInner")
                                       .Integer("Value", &TTestInner::Value, &TTestInner::Value)
                                       .String("Label", &TTestInner::Label, &TTestInner::Label);
    return &info;
}

TTestItem::TTestItem(TComponent* owner) : TComponent(owner) {}

// The base destructor has not run yet, so the name can still be read.
TTestItem::~TTestItem() { TestLog().push_back("free " + GetName()); }

TClass TTestItem::StaticClass()
{
    // Path has no setter and is therefore read only. Count also takes the identifiers cnFew for 3
    // and cnMany for 42.
    static const TClassInfo info = TPublished<TTestItem, TComponent>("TTestItem")
                                       .Integer("Count", &TTestItem::GetCount, &TTestItem::SetCount, TTestCountIdents)
                                       .Boolean("Flag", &TTestItem::Flag, &TTestItem::Flag)
                                       .String("Text", &TTestItem::GetText, &TTestItem::SetText)
                                       .String("Path", &TTestItem::GetPath, nullptr)
                                       .Enum("Kind", &TTestItem::GetKind, &TTestItem::SetKind, TTestKindType)
                                       .Set("Styles", &TTestItem::Styles, &TTestItem::Styles, TTestStyleType)
                                       .Object("Inner", &TTestItem::GetInner)
                                       .Reference("Buddy", &TTestItem::GetBuddy, &TTestItem::SetBuddy)
                                       .Event("OnPing", &TTestItem::OnPing);
    return &info;
}

// Logs each call, even when the value is unchanged.
void TTestItem::SetCount(int v)
{
    count_ = v;
    TestLog().push_back("set " + GetName() + ".Count=" + std::to_string(v));
}

// The base runs first, so LoadingWhenLoaded holds the state it leaves behind. That field starts as
// true, so false also proves that this method ran.
void TTestItem::Loaded()
{
    TComponent::Loaded();
    TextWhenLoaded = text_;
    LoadingWhenLoaded = ComponentState().Contains(csLoading);
    TestLog().push_back("loaded " + PathName(this));
}

// buddy_ is not owned, so it is cleared on removal to avoid a dangling pointer.
void TTestItem::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == buddy_)
        buddy_ = nullptr;
}

TClass TTestRoot::StaticClass()
{
    static const TClassInfo info = TPublished<TTestRoot, TTestItem>("TTestRoot");
    return &info;
}

void TTestRoot::AfterConstruction()
{
    TTestItem::AfterConstruction();
    // Done after construction because virtual calls such as ClassType now reach the final class;
    // inside a constructor they would stop at the class under construction.
    InitInheritedComponent(this, TTestItem::StaticClass());
}

TClass TTestPanel::StaticClass()
{
    static const TClassInfo info = TPublished<TTestPanel, TTestRoot>("TTestPanel").Field("Knob", &TTestPanel::Knob);
    return &info;
}

TClass TTestForm::StaticClass()
{
    static const TClassInfo info = TPublished<TTestForm, TTestRoot>("TTestForm")
                                       .String("Caption", &TTestForm::Caption, &TTestForm::Caption)
                                       .Field("Item1", &TTestForm::Item1)
                                       .Field("Panel1", &TTestForm::Panel1)
                                       .Handler("ItemPing", &TTestForm::ItemPing);
    return &info;
}

// The cast is unchecked, so the sender must be a TComponent.
void TTestForm::ItemPing(TObject* sender)
{
    TestLog().push_back(GetName() + ".ItemPing from " + static_cast<TComponent*>(sender)->GetName());
}

TClass TTestDerivedForm::StaticClass()
{
    static const TClassInfo info = TPublished<TTestDerivedForm, TTestForm>("TTestDerivedForm")
                                       .Field("Item2", &TTestDerivedForm::Item2)
                                       .Field("Extra", &TTestDerivedForm::Extra)
                                       .Handler("DerivedPing", &TTestDerivedForm::DerivedPing);
    return &info;
}

void TTestDerivedForm::DerivedPing(TObject* sender)
{
    TestLog().push_back(GetName() + ".DerivedPing from " + static_cast<TComponent*>(sender)->GetName());
}

TClass TTestBareForm::StaticClass()
{
    static const TClassInfo info = TPublished<TTestBareForm, TTestForm>("TTestBareForm");
    return &info;
}

void RegisterTestClasses()
{
    // TTestRoot and TTestInner are left out: one serves only as a base here, the other is created
    // by TTestItem itself.
    RegisterClasses({TTestItem::StaticClass(), TTestPanel::StaticClass(), TTestForm::StaticClass(),
                     TTestDerivedForm::StaticClass(), TTestBareForm::StaticClass()});
}
