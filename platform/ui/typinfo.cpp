#include "platform/ui/typinfo.h"

#include <algorithm>

namespace {

std::vector<TClass>& Registry()
{
    // A local static is constructed on first use, so classes can be registered even while other
    // files' statics are still being initialised.
    static std::vector<TClass> classes;
    return classes;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

[[noreturn]] void InvalidValue(const TPropInfo& p, const std::string& shown)
{
    throw EPropertyError("invalid value " + shown + " for property " + p.name);
}

// The value in the C++ form the property's setter takes (see TPropInfo::Set).
TPropValue Normalise(const TPropInfo& p, const TPropValue& v)
{
    const auto* text = std::get_if<std::string>(&v);
    const auto* number = std::get_if<long long>(&v);
    switch (p.kind) {
    case TPropKind::Integer:
        if (number)
            return *number;
        if (text) {
            for (const TIdent& id : p.idents)
                if (SameText(id.name, *text))
                    return id.value;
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
            int i = p.enumType->IndexOf(*text);
            if (i < 0)
                InvalidValue(p, Quoted(*text));
            return static_cast<long long>(i);
        }
        if (number) {
            if (*number < 0 || *number >= static_cast<long long>(p.enumType->values.size()))
                InvalidValue(p, std::to_string(*number));
            return v;
        }
        break;
    case TPropKind::Set:
        if (const auto* names = std::get_if<std::vector<std::string>>(&v)) {
            long long bits = 0;
            for (const std::string& name : *names) {
                int i = p.enumType->IndexOf(name);
                if (i < 0)
                    InvalidValue(p, Quoted(name));
                bits |= 1LL << i;
            }
            return bits;
        }
        if (number) {
            if (*number < 0 || (*number >> p.enumType->values.size()) != 0)
                InvalidValue(p, std::to_string(*number));
            return v;
        }
        break;
    case TPropKind::Reference:
        if (std::holds_alternative<std::monostate>(v))
            return static_cast<TObject*>(nullptr);
        if (const auto* object = std::get_if<TObject*>(&v)) {
            if (*object && !(*object)->InheritsFrom(p.PropClass()))
                throw EPropertyError("property " + p.name + " takes a " + p.PropClass()->name + ", not a " +
                                     (*object)->ClassName());
            return v;
        }
        break;
    case TPropKind::Class:
        throw EPropertyError("property " + p.name + " cannot be assigned; set its own properties");
    case TPropKind::Event:
        throw EPropertyError("property " + p.name + " is an event; bind it to a handler");
    }
    throw EPropertyError("value of the wrong kind for property " + p.name);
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
        if (p->kind != TPropKind::Class)
            throw EPropertyError("property " + p->name + " has no properties of its own");
        TObject* inner = std::get<TObject*>(p->get(object));
        if (!inner)
            throw EPropertyError("property " + p->name + " is not set");
        object = inner;
        path = path.substr(dot + 1);
    }
}

} // namespace

// ---- names -----------------------------------------------------------------

bool SameText(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal would read past a shorter b.
    // Only A to Z are folded; other bytes, such as those of UTF-8 letters, must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// ---- class information -----------------------------------------------------

int TEnumType::IndexOf(std::string_view valueName) const
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (SameText(values[i], valueName))
            return static_cast<int>(i);
    return -1;
}

bool TClassInfo::InheritsFrom(TClass ancestor) const
{
    for (TClass c = this; c; c = c->parent)
        if (c == ancestor)
            return true;
    return false;
}

namespace {

// The first entry named so in cls or its ancestors, nearest class first.
template <class Info> const Info* FindNamed(TClass cls, std::string_view name, std::vector<Info> TClassInfo::*list)
{
    for (TClass c = cls; c; c = c->parent)
        for (const Info& info : c->*list)
            if (SameText(info.name, name))
                return &info;
    return nullptr;
}

} // namespace

const TPropInfo* FindPropInfo(TClass cls, std::string_view name)
{
    return FindNamed(cls, name, &TClassInfo::properties);
}

std::vector<const TPropInfo*> GetPropList(TClass cls)
{
    std::vector<TClass> chain;
    for (TClass c = cls; c; c = c->parent)
        chain.push_back(c);
    std::vector<const TPropInfo*> list;
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        for (const TPropInfo& p : (*c)->properties)
            list.push_back(&p);
    return list;
}

std::vector<std::string> PublishedPropertyNames(TClass cls)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : GetPropList(cls))
        names.push_back(p->name);
    return names;
}

const TFieldInfo* FindFieldInfo(TClass cls, std::string_view name) { return FindNamed(cls, name, &TClassInfo::fields); }

const THandlerInfo* FindHandlerInfo(TClass cls, std::string_view name)
{
    return FindNamed(cls, name, &TClassInfo::handlers);
}

TPropValue rtti_detail::SetNames(std::uint32_t bits, const TEnumType& type)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < type.values.size() && i < 32; ++i)
        if (bits & (std::uint32_t{1} << i))
            names.emplace_back(type.values[i]);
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
    return p->get(object);
}

void SetPropValue(TObject* instance, std::string_view path, const TPropValue& value)
{
    auto [object, p] = Resolve(instance, path);
    TPropValue normal = Normalise(*p, value);
    if (!p->writable)
        throw EPropertyError("property " + p->name + " is read-only");
    p->set(object, normal);
}

void BindEvent(TObject* instance, std::string_view path, TObject* handlerObject, std::string_view handlerName)
{
    auto [object, p] = Resolve(instance, path);
    if (p->kind != TPropKind::Event)
        throw EPropertyError("property " + p->name + " is not an event");
    const THandlerInfo* h = FindHandlerInfo(handlerObject->ClassType(), handlerName);
    if (!h)
        throw EPropertyError(handlerObject->ClassName() + " has no handler " + Quoted(handlerName));
    *p->eventField(object) = h->bind(handlerObject);
}

// ---- registry --------------------------------------------------------------

void RegisterClass(TClass cls)
{
    for (TClass known : Registry()) {
        if (known == cls)
            return;
        if (SameText(known->name, cls->name))
            throw EComponentError("a different class named " + cls->name + " is already registered");
    }
    Registry().push_back(cls);
}

void RegisterClasses(std::initializer_list<TClass> classes)
{
    // If one class is refused, those before it stay registered and those after it are not reached.
    for (TClass cls : classes)
        RegisterClass(cls);
}

TClass FindRegisteredClass(std::string_view name)
{
    for (TClass cls : Registry())
        if (SameText(cls->name, name))
            return cls;
    return nullptr;
}

// ---- objects ---------------------------------------------------------------

TClass TObject::StaticClass()
{
    // TObject has void in place of a parent, which makes it the top of the chain that the lookups
    // climb.
    static const TClassInfo info = TPublished<TObject, void>("TObject");
    return &info;
}

std::string TObject::ClassName() const { return ClassType()->name; }

// Asks ClassType(), which descendants override, so the answer is about the object's actual class.
bool TObject::InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }
