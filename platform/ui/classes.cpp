#include "platform/ui/classes.h"

#include <algorithm>
#include <mutex>

namespace {

bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

bool IsValidIdent(std::string_view s)
{
    auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (s.empty() || !start(s.front()))
        return false;
    return std::all_of(s.begin() + 1, s.end(), [&](char c) { return start(c) || (c >= '0' && c <= '9'); });
}

std::vector<TClass>& Registry()
{
    static std::vector<TClass> classes;
    return classes;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

[[noreturn]] void InvalidValue(const TPropInfo& p, const std::string& shown)
{
    throw EPropertyError("invalid value " + shown + " for property " + p.Name);
}

// The value in the C++ form the property's setter takes (see TPropInfo::Set).
TPropValue Normalise(const TPropInfo& p, const TPropValue& v)
{
    const auto* text = std::get_if<std::string>(&v);
    const auto* number = std::get_if<long long>(&v);
    switch (p.Kind) {
    case TPropKind::Integer:
        if (number)
            return *number;
        if (text) {
            for (const TIdent& id : p.Idents)
                if (SameText(id.Name, *text))
                    return id.Value;
            InvalidValue(p, Quoted(*text));
        }
        break;
    case TPropKind::Boolean:
        if (std::holds_alternative<bool>(v))
            return v;
        if (text && (SameText(*text, "True") || SameText(*text, "False")))
            return SameText(*text, "True");
        if (text)
            InvalidValue(p, Quoted(*text));
        break;
    case TPropKind::String:
        if (text)
            return v;
        break;
    case TPropKind::Enumeration:
        if (text) {
            int i = p.EnumType->IndexOf(*text);
            if (i < 0)
                InvalidValue(p, Quoted(*text));
            return static_cast<long long>(i);
        }
        if (number) {
            if (*number < 0 || *number >= static_cast<long long>(p.EnumType->Values.size()))
                InvalidValue(p, std::to_string(*number));
            return v;
        }
        break;
    case TPropKind::Set:
        if (const auto* names = std::get_if<std::vector<std::string>>(&v)) {
            long long bits = 0;
            for (const std::string& name : *names) {
                int i = p.EnumType->IndexOf(name);
                if (i < 0)
                    InvalidValue(p, Quoted(name));
                bits |= 1LL << i;
            }
            return bits;
        }
        if (number) {
            if (*number < 0 || (*number >> p.EnumType->Values.size()) != 0)
                InvalidValue(p, std::to_string(*number));
            return v;
        }
        break;
    case TPropKind::Reference:
        if (std::holds_alternative<std::monostate>(v))
            return static_cast<TObject*>(nullptr);
        if (const auto* object = std::get_if<TObject*>(&v)) {
            if (*object && !(*object)->InheritsFrom(p.PropClass()))
                throw EPropertyError("property " + p.Name + " takes a " + p.PropClass()->Name + ", not a " +
                                     (*object)->ClassName());
            return v;
        }
        break;
    case TPropKind::Class:
        throw EPropertyError("property " + p.Name + " cannot be assigned; set its own properties");
    case TPropKind::Event:
        throw EPropertyError("property " + p.Name + " is an event; bind it to a handler");
    }
    throw EPropertyError("value of the wrong kind for property " + p.Name);
}

std::pair<TObject*, const TPropInfo*> Resolve(const TObject* instance, std::string_view path)
{
    TObject* object = const_cast<TObject*>(instance);
    for (;;) {
        std::size_t dot = path.find('.');
        std::string_view step = path.substr(0, dot);
        const TPropInfo* p = FindPropInfo(object->ClassType(), step);
        if (!p)
            throw EPropertyError(object->ClassName() + " has no property " + Quoted(step));
        if (dot == std::string_view::npos)
            return {object, p};
        if (p->Kind != TPropKind::Class)
            throw EPropertyError("property " + p->Name + " has no properties of its own");
        TObject* inner = std::get<TObject*>(p->Get(object));
        if (!inner)
            throw EPropertyError("property " + p->Name + " is not set");
        object = inner;
        path = path.substr(dot + 1);
    }
}

} // namespace

// ---- class information -----------------------------------------------------

int TEnumType::IndexOf(std::string_view valueName) const
{
    for (std::size_t i = 0; i < Values.size(); ++i)
        if (SameText(Values[i], valueName))
            return static_cast<int>(i);
    return -1;
}

bool TClassInfo::InheritsFrom(TClass ancestor) const
{
    for (TClass c = this; c; c = c->Parent)
        if (c == ancestor)
            return true;
    return false;
}

namespace {

// The first entry named so in cls or its ancestors, nearest class first.
template <class Info>
const Info* FindNamed(TClass cls, std::string_view name, std::vector<Info> TClassInfo::*list)
{
    for (TClass c = cls; c; c = c->Parent)
        for (const Info& info : c->*list)
            if (SameText(info.Name, name))
                return &info;
    return nullptr;
}

} // namespace

const TPropInfo* FindPropInfo(TClass cls, std::string_view name)
{
    return FindNamed(cls, name, &TClassInfo::Properties);
}

std::vector<const TPropInfo*> GetPropList(TClass cls)
{
    std::vector<TClass> chain;
    for (TClass c = cls; c; c = c->Parent)
        chain.push_back(c);
    std::vector<const TPropInfo*> list;
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        for (const TPropInfo& p : (*c)->Properties)
            list.push_back(&p);
    return list;
}

std::vector<std::string> PublishedPropertyNames(TClass cls)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropList(cls))
        names.push_back(p->Name);
    return names;
}

const TFieldInfo* FindFieldInfo(TClass cls, std::string_view name)
{
    return FindNamed(cls, name, &TClassInfo::Fields);
}

const THandlerInfo* FindHandlerInfo(TClass cls, std::string_view name)
{
    return FindNamed(cls, name, &TClassInfo::Handlers);
}

TPropValue rtti_detail::SetNames(std::uint32_t bits, const TEnumType& type)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < type.Values.size() && i < 32; ++i)
        if (bits & (std::uint32_t{1} << i))
            names.emplace_back(type.Values[i]);
    return names;
}

// ---- properties by path ----------------------------------------------------

std::pair<TObject*, const TPropInfo*> ResolvePropPath(TObject* instance, std::string_view path)
{
    return Resolve(instance, path);
}

TPropValue GetPropValue(const TObject* instance, std::string_view path)
{
    auto [object, p] = Resolve(instance, path);
    return p->Get(object);
}

void SetPropValue(TObject* instance, std::string_view path, const TPropValue& value)
{
    auto [object, p] = Resolve(instance, path);
    TPropValue normal = Normalise(*p, value);
    if (!p->Writable)
        throw EPropertyError("property " + p->Name + " is read-only");
    p->Set(object, normal);
}

void BindEvent(TObject* instance, std::string_view path, TObject* handlerObject, std::string_view handlerName)
{
    auto [object, p] = Resolve(instance, path);
    if (p->Kind != TPropKind::Event)
        throw EPropertyError("property " + p->Name + " is not an event");
    const THandlerInfo* h = FindHandlerInfo(handlerObject->ClassType(), handlerName);
    if (!h)
        throw EPropertyError(handlerObject->ClassName() + " has no handler " + Quoted(handlerName));
    *p->EventField(object) = h->Bind(handlerObject);
}

// ---- registry --------------------------------------------------------------

void RegisterClass(TClass cls)
{
    for (TClass known : Registry()) {
        if (known == cls)
            return;
        if (SameText(known->Name, cls->Name))
            throw EComponentError("a different class named " + cls->Name + " is already registered");
    }
    Registry().push_back(cls);
}

void RegisterClasses(std::initializer_list<TClass> classes)
{
    for (TClass cls : classes)
        RegisterClass(cls);
}

TClass FindClass(std::string_view name)
{
    static std::once_flag layer;
    std::call_once(layer, RegisterLayerClasses);
    for (TClass cls : Registry())
        if (SameText(cls->Name, name))
            return cls;
    return nullptr;
}

TClass GetClass(std::string_view name)
{
    if (TClass cls = FindClass(name))
        return cls;
    throw EClassNotFound("class " + std::string(name) + " not found");
}

// ---- objects ---------------------------------------------------------------

TClass TObject::StaticClass()
{
    static const TClassInfo info = TPublished<TObject, void>("TObject");
    return &info;
}

std::string TObject::ClassName() const { return ClassType()->Name; }

bool TObject::InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }

TClass TPersistent::StaticClass()
{
    static const TClassInfo info = TPublished<TPersistent, TObject>("TPersistent");
    return &info;
}

void TPersistent::Assign(const TPersistent* source)
{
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
        owner->InsertComponent(this);
    }
}

TComponent::~TComponent()
{
    Destroying();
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
        throw EComponentError("component name " + Quoted(name) + " is not valid");
    if (owner_ && !name.empty()) {
        TComponent* same = owner_->FindComponent(name);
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
        if (const TFieldInfo* f = FindFieldInfo(ClassType(), component->name_); f && f->Load(this) == component)
            f->Store(this, nullptr);
    components_.erase(it);
    component->owner_ = nullptr;
    Notification(component, opRemove);
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* last = components_.back();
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
    if (loading)
        state_.Include(csLoading);
    else
        state_.Exclude(csLoading);
}

void TComponent::Destroying()
{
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
        if (object->ClassType() != cls)
            throw EComponentError(cls->Name + " does not override ClassType");
        object->AfterConstruction();
    } catch (...) {
        delete object;
        throw;
    }
    return object;
}

TComponent* CreateComponent(TClass cls, TComponent* owner)
{
    if (!cls->Construct)
        throw EComponentError("class " + cls->Name + " cannot be created");
    return FinishConstruction(cls->Construct(owner), cls);
}
