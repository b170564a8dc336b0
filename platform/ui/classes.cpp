/*
 * Implements the ownership tree of components and the notices sent along it. An owner lists its
 * components, keeps their names unique and deletes them with itself; inserting or removing one
 * sends a Notification down through the others. Components without a common owner can link through
 * FreeNotification, which records the link on both sides. New objects pass through
 * FinishConstruction, which checks their class and deletes them when the last step of construction
 * fails.
 */
#include "platform/ui/classes.h"

#include <algorithm>

namespace {

bool IsValidIdent(std::string_view s)
{
    // Compares ASCII ranges directly, so the result does not depend on the locale: "Edit_1"
    // passes, "1Edit" and "" do not.
    auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (s.empty() || !start(s.front()))
        return false;
    return std::all_of(s.begin() + 1, s.end(), [&](char c) { return start(c) || (c >= '0' && c <= '9'); });
}

} // namespace

// ---- persistent objects ----------------------------------------------------

TClass TPersistent::StaticClass()
{
    // One static object per class, so two TClass pointers are equal exactly when the class is the
    // same; FinishConstruction relies on this.
    static const TClassInfo info = TPublished<TPersistent, TObject>("TPersistent");
    return &info;
}

void TPersistent::Assign(const TPersistent* source)
{
    // Reached when no derived class knows how to copy from the source; a null source is named
    // "nil" in the message.
    throw EConvertError("cannot assign a " + (source ? source->ClassName() : std::string("nil")) + " to a " +
                        ClassName());
}

// ---- components ------------------------------------------------------------

TClass TComponent::StaticClass()
{
    static const TClassInfo info = TPublished<TComponent, TPersistent>("TComponent")
                                       .String("Name", &TComponent::GetName, &TComponent::SetName)
                                       .Integer("Tag", &TComponent::GetTag, &TComponent::SetTag);
    return &info;
}

TComponent::TComponent(TComponent* owner)
{
    if (owner) {
        if (owner->Designing())
            state_.Include(csDesigning);
        // This runs in the base constructor, so the owner's Notification sees a component that has
        // no name yet and whose derived parts are not built.
        owner->InsertComponent(this);
    }
}

TComponent::~TComponent()
{
    Destroying();
    // Each link is removed from both lists before the other side is told, so the loop shrinks on
    // every pass and the other component keeps no pointer to this one.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        std::erase(other->freeNotifies_, this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name)
{
    if (name == name_)
        return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("component name \"" + name + "\" is not valid");
    if (owner_ && !name.empty()) {
        TComponent* same = owner_->FindComponent(name);
        // The search ignores case and can find this component itself, which allows a change of
        // case alone, such as "edit1" to "Edit1".
        if (same && same != this)
            throw EComponentError("a component named " + name + " already exists");
    }
    name_ = name;
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    auto& list = owner_->components_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Checked before the old owner lets go, so a name clash leaves the component where it was.
    if (!component->name_.empty() && FindComponent(component->name_))
        throw EComponentError("a component named " + component->name_ + " already exists");
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end())
        return;
    // The owner's field for this child must not dangle once it is gone.
    if (!state_.Contains(csDestroying) && !component->name_.empty())
        if (const TFieldInfo* f = FindFieldInfo(ClassType(), component->name_); f && f->load(this) == component)
            f->store(this, nullptr);
    components_.erase(it);
    component->owner_ = nullptr;
    Notification(component, opRemove);
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // Removed before the delete, so the component's destructor finds no owner and does not try
        // to remove itself again. Taking the last one anew on each pass also copes with a
        // destructor that frees its siblings.
        RemoveComponent(last);
        delete last;
    }
}

void TComponent::SetDesigning(bool designing)
{
    if (designing)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    for (TComponent* c : components_)
        c->SetDesigning(designing);
}

void TComponent::SetLoading(bool loading)
{
    // Affects this component alone, unlike SetDesigning, which passes the flag down.
    if (loading)
        state_.Include(csLoading);
    else
        state_.Exclude(csLoading);
}

void TComponent::Destroying()
{
    // An object already marked has marked its owned components too, so the several destructors of
    // one object can each call this without walking the tree again.
    if (state_.Contains(csDestroying))
        return;
    state_.Include(csDestroying);
    for (TComponent* c : components_)
        c->Destroying();
}

void TComponent::SetParentComponent(TComponent* /*parent*/) {}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove)
        std::erase(freeNotifies_, component);
    // Owned components may refer to the one that comes or goes (a label's focus control).
    for (std::size_t i = components_.size(); i-- > 0;)
        if (i < components_.size() && components_[i] != component)
            components_[i]->Notification(component, operation);
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // Both sides are added together, so looking in one list is enough to avoid a duplicate.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end()) {
        freeNotifies_.push_back(component);
        component->freeNotifies_.push_back(this);
    }
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    std::erase(freeNotifies_, component);
    if (component)
        std::erase(component->freeNotifies_, this);
}

TComponent* FinishConstruction(TComponent* object, TClass cls)
{
    try {
        // A class that lacks its own ClassType would report its base class here, and its published
        // properties would go unseen.
        if (object->ClassType() != cls)
            throw EComponentError(cls->name + " does not override ClassType");
        object->AfterConstruction();
    } catch (...) {
        // Takes ownership of the object on failure: the caller must not use or delete it after an
        // exception.
        delete object;
        throw;
    }
    return object;
}

TComponent* CreateComponent(TClass cls, TComponent* owner)
{
    // A class can be registered without a constructor function, for instance one that serves only
    // as a base.
    if (!cls->construct)
        throw EComponentError("class " + cls->name + " cannot be created");
    return FinishConstruction(cls->construct(owner), cls);
}
