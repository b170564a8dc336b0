#pragma once
// Persistent objects and components with owners, the base of every class templates build.
// They publish their properties through the reflection unit (platform/ui/typinfo.h).
//
// Components are made with Create<T>(owner) (constructor, then AfterConstruction()), freed with
// delete; an owner frees what it owns, last inserted first.

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/sets.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/typinfo.h"

// A persistent object that cannot take over another one's state (Assign).
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class TPersistent : public TObject {
public:
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    // Copies source's state into this object; by default an EConvertError.
    virtual void Assign(const TPersistent* source);
};

enum TComponentStateFlag {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csInline
};
using TComponentState = TSet<TComponentStateFlag>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    const std::string& GetName() const { return name_; }
    virtual void SetName(const std::string& name); // validated, unique within the owner
    long long GetTag() const { return tag_; }
    void SetTag(long long tag) { tag_ = tag; }

    TComponent* GetOwner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
    int ComponentIndex() const;                             // position in the owner's list, -1 without owner
    TComponent* FindComponent(std::string_view name) const; // owned, case-insensitive
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, last inserted first. A destructor whose owned components
    // still refer to it (a form's controls) calls this before its own members go.
    void DestroyComponents();

    TComponentState ComponentState() const { return state_; }
    bool Designing() const { return state_.Contains(csDesigning); }
    // The designer's switch; applies to every owned component too.
    void SetDesigning(bool designing);
    void SetLoading(bool loading); // the template loader's flag
    void Destroying();             // marks this and owned components csDestroying

    // Called by the template loader for each child it creates, with the component it is
    // nested in; a control takes a windowed parent as its Parent. Does nothing here.
    virtual void SetParentComponent(TComponent* parent);
    // Called once after the component's templates were applied and its owner's template
    // set its properties; clears csLoading.
    virtual void Loaded();
    // A component owned by this one, or one that asked FreeNotification, was inserted or removed.
    virtual void Notification(TComponent* component, TOperation operation);
    // component is told (Notification opRemove) when this one is freed, and the other way round.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

private:
    std::string name_;
    long long tag_ = 0;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    TComponentState state_;
};

// Makes a component: the constructor, then AfterConstruction(); freed again if that throws.
TComponent* FinishConstruction(TComponent* object, TClass cls);
template <class T> T* Create(TComponent* owner)
{
    return static_cast<T*>(FinishConstruction(new T(owner), T::StaticClass()));
}
// The same through a class reference, for classes found by name.
TComponent* CreateComponent(TClass cls, TComponent* owner);
