#pragma once
// Class references and published properties: the information a class publishes about
// itself (properties, template fields, handlers), reading and writing properties by name,
// and the registry that finds classes by name. TObject, the root of every class, is here
// because all it offers is its class reference.
//
// A class publishes its properties, template fields and handlers in one block
// inside StaticClass(), base class first (TPublished<Class, DirectBase>):
//
//   enum TMyKind { mkOne, mkTwo };
//   inline constexpr std::string_view TMyKindNames[] = {"mkOne", "mkTwo"}; // ordinal order
//   inline constexpr TEnumType TMyKindType{"TMyKind", TMyKindNames};
//
//   class TMyFrame : public TFrame {
//   public:
//       explicit TMyFrame(TComponent* owner);           // every component takes its owner
//       static TClass StaticClass()
//       {
//           static const TClassInfo info = TPublished<TMyFrame, TFrame>("TMyFrame")
//               .Integer("Count", &TMyFrame::GetCount, &TMyFrame::SetCount)
//               .Integer("Color", &TMyFrame::GetColor, &TMyFrame::SetColor, ColorIdents) // clRed...
//               .Boolean("Flat", &TMyFrame::GetFlat, &TMyFrame::SetFlat)
//               .String("Title", &TMyFrame::Title, &TMyFrame::Title) // a plain field works too
//               .String("Path", &TMyFrame::GetPath, nullptr)          // nullptr: read only
//               .Enum("Kind", &TMyFrame::GetKind, &TMyFrame::SetKind, TMyKindType)
//               .Set("Styles", &TMyFrame::GetStyles, &TMyFrame::SetStyles, TFontStyleType)
//               .Object("Font", &TMyFrame::GetFont)        // nested persistent: "Font.Name = 'Tahoma'"
//               .Reference("Buddy", &TMyFrame::GetBuddy, &TMyFrame::SetBuddy) // a component by name
//               .Event("OnChange", &TMyFrame::OnChange)   // a TNotifyEvent field
//               .Field("edName", &TMyFrame::edName)       // the loader stores child "edName" here
//               .Handler("edNameChange", &TMyFrame::edNameChange); // "OnChange = edNameChange"
//           return &info;
//       }
//       TClass ClassType() const override { return StaticClass(); }
//   };
//
// Getters are `T Get() const` (or a data member); setters `void Set(T)` / `void Set(const T&)`
// (or a data member). Integer properties take any integral or enumeration C++ type; Enum takes
// a C++ enumeration whose ordinals follow the names; Set takes a TSet<E>; Object takes a getter
// returning a TPersistent-derived pointer; Reference a getter/setter pair of a TComponent-derived
// pointer; handlers are `void Handler(TObject* Sender)`.
//
// The registry holds the classes registered so far; it knows no class itself. Template
// loaders find classes by name with FindClass (platform/ui/layerclasses.h), which registers
// the layer's own classes on the first lookup; a unit registers its classes with
// RegisterClass before use.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/rtl/sets.h"
#include "platform/rtl/sysutils.h"

class TObject;
class TComponent;
struct TClassInfo;
using TClass = const TClassInfo*;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A property that does not exist, a value it cannot take, a write to a read-only property.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};
// A bad component name, a duplicate name within one owner, a class that cannot be created.
class EComponentError : public Exception {
public:
    using Exception::Exception;
};
class EClassNotFound : public Exception {
public:
    using Exception::Exception;
};

// Names of an enumeration's values, indexed by ordinal.
struct TEnumType {
    std::string_view name;
    std::span<const std::string_view> values;
    int IndexOf(std::string_view valueName) const; // case-insensitive; -1 when unknown
};

// Named constants an integer property accepts besides numbers (clBtnFace, DEFAULT_CHARSET).
struct TIdent {
    std::string_view name;
    long long value;
};
using TIdentMap = std::span<const TIdent>;

enum class TPropKind { Integer, Boolean, String, Enumeration, Set, Class, Reference, Event };

// The value of a property as GetPropValue returns it and SetPropValue takes it:
// Integer long long; Boolean bool; String std::string; Enumeration the value's name
// (SetPropValue also takes the ordinal); Set the member names in ordinal order;
// Class and Reference the object (nullptr for none); Event bool "a handler is set".
// SetPropValue also takes a constant's name for an Integer and "True"/"False" for a Boolean.
using TPropValue = std::variant<std::monostate, long long, bool, std::string, std::vector<std::string>, TObject*>;

struct TPropInfo {
    std::string name;
    TPropKind kind;
    const TEnumType* enumType = nullptr; // Enumeration, Set
    TIdentMap idents;                    // Integer
    TClass (*propClassOf)() = nullptr;   // Class, Reference; a function, as a class may refer to itself
    bool writable = true;
    std::function<TPropValue(const TObject*)> get;
    // Takes the value already normalised by SetPropValue: Integer long long, Boolean bool,
    // String std::string, Enumeration the ordinal and Set the bits as long long, Reference TObject*.
    std::function<void(TObject*, const TPropValue&)> set;
    std::function<TNotifyEvent*(TObject*)> eventField; // Event

    TClass PropClass() const { return propClassOf ? propClassOf() : nullptr; }
};

struct TFieldInfo {
    std::string name;
    TClass (*fieldClassOf)();
    std::function<void(TObject* self, TComponent* child)> store; // child is of the field's class
    std::function<TComponent*(TObject* self)> load;
};

struct THandlerInfo {
    std::string name;
    std::function<TNotifyEvent(TObject* self)> bind; // the handler bound to self
};

struct TClassInfo {
    std::string name;
    TClass parent = nullptr;
    TComponent* (*construct)(TComponent* owner) = nullptr; // nullptr: abstract or not a component
    std::vector<TPropInfo> properties;                     // this class's own, in declaration order
    std::vector<TFieldInfo> fields;
    std::vector<THandlerInfo> handlers;

    bool InheritsFrom(TClass ancestor) const; // true for the class itself
};

// ---- lookups over a class and its ancestors --------------------------------

// Names of classes, properties, fields, handlers and components compare so (ASCII letters only).
bool SameText(std::string_view a, std::string_view b);

const TPropInfo* FindPropInfo(TClass cls, std::string_view name);       // nullptr if none
std::vector<const TPropInfo*> GetPropList(TClass cls);                  // base class first
std::vector<std::string> PublishedPropertyNames(TClass cls);            // base class first
const TFieldInfo* FindFieldInfo(TClass cls, std::string_view name);     // nullptr if none
const THandlerInfo* FindHandlerInfo(TClass cls, std::string_view name); // nullptr if none

// Properties by dotted path ("Font.Name" walks into the nested Font). Throw EPropertyError.
TPropValue GetPropValue(const TObject* instance, std::string_view path);
void SetPropValue(TObject* instance, std::string_view path, const TPropValue& value);
// Binds the event at path to the handler named handlerName of handlerObject's class
// (e.g. "OnEnter" of a child to "FrameEnter" of the frame being loaded).
void BindEvent(TObject* instance, std::string_view path, TObject* handlerObject, std::string_view handlerName);
// The object and property a dotted path ends at; throws EPropertyError when a step is unknown.
std::pair<TObject*, const TPropInfo*> ResolvePropPath(TObject* instance, std::string_view path);

// ---- the class registry ----------------------------------------------------

void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
// Among the classes registered so far; nullptr if none (case-insensitive).
TClass FindRegisteredClass(std::string_view name);

// ---- the root class --------------------------------------------------------

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    std::string ClassName() const;
    bool InheritsFrom(TClass ancestor) const;

    // Runs after the constructor of the most derived class, where virtual calls dispatch fully.
    virtual void AfterConstruction() {}
};

// ---- publishing ------------------------------------------------------------

namespace rtti_detail {

template <class S> struct SetterTraits;
template <class K, class A> struct SetterTraits<void (K::*)(A)> {
    using Value = std::remove_cvref_t<A>;
};
template <class K, class F> struct SetterTraits<F K::*> {
    using Value = F;
};

template <class C, class G> auto Read(G getter, const TObject* object)
{
    return std::invoke(getter, static_cast<const C*>(object));
}

template <class C, class S, class V> void Write(S setter, TObject* object, V&& value)
{
    C* self = static_cast<C*>(object);
    if constexpr (std::is_member_object_pointer_v<S>)
        self->*setter = std::forward<V>(value);
    else
        (self->*setter)(std::forward<V>(value));
}

template <class T> struct SetElement;
template <class E> struct SetElement<TSet<E>> {
    using Type = E;
};

TPropValue SetNames(std::uint32_t bits, const TEnumType& type);

} // namespace rtti_detail

template <class C, class Base> class TPublished {
public:
    explicit TPublished(std::string name)
    {
        info_.name = std::move(name);
        if constexpr (!std::is_void_v<Base>)
            info_.parent = Base::StaticClass();
        if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> &&
                      std::is_constructible_v<C, TComponent*>)
            info_.construct = [](TComponent* owner) -> TComponent* { return new C(owner); };
    }

    operator TClassInfo() && { return std::move(info_); }

    template <class G, class S> TPublished&& Integer(std::string name, G getter, S setter, TIdentMap idents = {}) &&
    {
        TPropInfo p = Prop(
            std::move(name), TPropKind::Integer, getter, setter,
            [](auto v) { return TPropValue(static_cast<long long>(v)); },
            []<class V>(std::type_identity<V>, const TPropValue& v) { return static_cast<V>(std::get<long long>(v)); });
        p.idents = idents;
        return Add(std::move(p));
    }

    template <class G, class S> TPublished&& Boolean(std::string name, G getter, S setter) &&
    {
        return Add(Prop(
            std::move(name), TPropKind::Boolean, getter, setter, [](bool v) { return TPropValue(v); },
            []<class V>(std::type_identity<V>, const TPropValue& v) { return std::get<bool>(v); }));
    }

    template <class G, class S> TPublished&& String(std::string name, G getter, S setter) &&
    {
        return Add(Prop(
            std::move(name), TPropKind::String, getter, setter, [](const std::string& v) { return TPropValue(v); },
            []<class V>(std::type_identity<V>, const TPropValue& v) { return std::get<std::string>(v); }));
    }

    template <class G, class S> TPublished&& Enum(std::string name, G getter, S setter, const TEnumType& type) &&
    {
        const TEnumType* t = &type;
        TPropInfo p = Prop(
            std::move(name), TPropKind::Enumeration, getter, setter,
            [t](auto v) {
                auto i = static_cast<std::size_t>(v);
                return TPropValue(i < t->values.size() ? std::string(t->values[i]) : std::to_string(i));
            },
            []<class V>(std::type_identity<V>, const TPropValue& v) { return static_cast<V>(std::get<long long>(v)); });
        p.enumType = t;
        return Add(std::move(p));
    }

    template <class G, class S> TPublished&& Set(std::string name, G getter, S setter, const TEnumType& type) &&
    {
        const TEnumType* t = &type;
        TPropInfo p = Prop(
            std::move(name), TPropKind::Set, getter, setter,
            [t](auto v) { return rtti_detail::SetNames(v.Bits(), *t); },
            []<class V>(std::type_identity<V>, const TPropValue& v) {
                return V::FromBits(static_cast<std::uint32_t>(std::get<long long>(v)));
            });
        p.enumType = t;
        return Add(std::move(p));
    }

    // A nested persistent object the component owns (Font, Constraints): set through dotted paths.
    template <class G> TPublished&& Object(std::string name, G getter) &&
    {
        return ObjectProp(std::move(name), TPropKind::Class, getter, nullptr);
    }

    // Another component, named in templates and resolved once the whole template is read.
    template <class G, class S> TPublished&& Reference(std::string name, G getter, S setter) &&
    {
        return ObjectProp(std::move(name), TPropKind::Reference, getter, setter);
    }

    TPublished&& Event(std::string name, TNotifyEvent C::*field) &&
    {
        TPropInfo p;
        p.name = std::move(name);
        p.kind = TPropKind::Event;
        p.get = [field](const TObject* o) { return TPropValue(static_cast<bool>(static_cast<const C*>(o)->*field)); };
        p.eventField = [field](TObject* o) { return &(static_cast<C*>(o)->*field); };
        return Add(std::move(p));
    }

    template <class F> TPublished&& Field(std::string name, F* C::*field) &&
    {
        static_assert(std::is_base_of_v<TComponent, F>, "a template field holds a component");
        TFieldInfo f;
        f.name = std::move(name);
        f.fieldClassOf = &F::StaticClass;
        f.store = [field](TObject* self, TComponent* child) { static_cast<C*>(self)->*field = static_cast<F*>(child); };
        f.load = [field](TObject* self) -> TComponent* { return static_cast<C*>(self)->*field; };
        info_.fields.push_back(std::move(f));
        return std::move(*this);
    }

    TPublished&& Handler(std::string name, void (C::*method)(TObject* Sender)) &&
    {
        THandlerInfo h;
        h.name = std::move(name);
        h.bind = [method](TObject* self) -> TNotifyEvent {
            C* target = static_cast<C*>(self);
            return [target, method](TObject* sender) { (target->*method)(sender); };
        };
        info_.handlers.push_back(std::move(h));
        return std::move(*this);
    }

private:
    // wrap turns the getter's result into a TPropValue; unwrap(std::type_identity<V>, value)
    // turns a normalised TPropValue into the setter's type V.
    template <class G, class S, class Wrap, class Unwrap>
    static TPropInfo Prop(std::string name, TPropKind kind, G getter, S setter, Wrap wrap, Unwrap unwrap)
    {
        TPropInfo p;
        p.name = std::move(name);
        p.kind = kind;
        p.writable = !std::is_null_pointer_v<S>;
        p.get = [getter, wrap](const TObject* o) { return wrap(rtti_detail::Read<C>(getter, o)); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.set = [setter, unwrap](TObject* o, const TPropValue& v) {
                using V = typename rtti_detail::SetterTraits<S>::Value;
                rtti_detail::Write<C>(setter, o, unwrap(std::type_identity<V>{}, v));
            };
        return p;
    }

    template <class G, class S> TPublished&& ObjectProp(std::string name, TPropKind kind, G getter, S setter)
    {
        using P = std::remove_cv_t<std::remove_pointer_t<std::invoke_result_t<G, const C*>>>;
        TPropInfo p = Prop(
            std::move(name), kind, getter, setter,
            [](auto* v) { return TPropValue(static_cast<TObject*>(const_cast<P*>(v))); },
            []<class V>(std::type_identity<V>, const TPropValue& v) { return dynamic_cast<V>(std::get<TObject*>(v)); });
        p.propClassOf = &P::StaticClass;
        return Add(std::move(p));
    }

    TPublished&& Add(TPropInfo p)
    {
        info_.properties.push_back(std::move(p));
        return std::move(*this);
    }

    TClassInfo info_;
};
