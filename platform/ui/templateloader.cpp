/*
 * Builds components from the text templates of their classes. InitInheritedComponent collects the
 * templates along the class chain and applies them ancestor first, so a descendant's template can
 * adjust what its ancestor's created. For each template a TLoader names the root, sets properties,
 * creates or finds the children and finally resolves references between components. Applications
 * nested inside another share its session, and Loaded() waits until the outermost one is done. The
 * store and the current session are process-wide and have no lock, so loading belongs on one
 * thread.
 */
#include "platform/ui/templateloader.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/rtl/resources.h"
#include "platform/ui/layerclasses.h"
#include "platform/ui/typinfo.h"

namespace {

// ---- where templates come from ---------------------------------------------

struct TemplateStore {
    std::map<std::string, std::string, std::less<>> testSources;
    // FindClassTemplate hands out pointers to these templates. They stay valid while other classes
    // are added, until SetTemplateSourceForTesting erases the entry of that class.
    std::map<std::string, std::unique_ptr<TTemplate>, std::less<>> parsed;
};

TemplateStore& Store()
{
    static TemplateStore store;
    return store;
}

// ---- the Loaded() pass -------------------------------------------------------

// The components one outermost template application loaded, in the order they get Loaded().
struct TLoadSession {
    std::vector<TComponent*> loaded;
    // A component can be reached twice, first by the ancestor's template that creates it and then
    // as an inherited entry of a descendant's. It keeps its first place and gets Loaded() once.
    void Add(TComponent* c)
    {
        if (std::find(loaded.begin(), loaded.end(), c) == loaded.end())
            loaded.push_back(c);
    }
};

TLoadSession* currentSession = nullptr;

// ---- applying one template -------------------------------------------------

std::string Describe(const TTemplateValue& v)
{
    switch (v.kind) {
    case TTemplateValue::String:
        return "'" + v.text + "'";
    case TTemplateValue::Integer:
        return std::to_string(v.integer);
    case TTemplateValue::Identifier:
        return v.text;
    case TTemplateValue::Set: {
        std::string s = "[";
        for (const std::string& item : v.items)
            s += (s.size() > 1 ? ", " : "") + item;
        return s + "]";
    }
    }
    return {};
}

bool Accepts(TPropKind kind, TTemplateValue::Kind value)
{
    switch (kind) {
    case TPropKind::Integer:
        return value == TTemplateValue::Integer || value == TTemplateValue::Identifier;
    case TPropKind::String:
        return value == TTemplateValue::String;
    case TPropKind::Set:
        return value == TTemplateValue::Set;
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Reference:
    case TPropKind::Event:
        return value == TTemplateValue::Identifier;
    case TPropKind::Class:
        return false;
    }
    return false;
}

// Strings and identifiers both come out as plain text, so the kinds have to be checked with
// Accepts before this.
TPropValue ToPropValue(const TTemplateValue& v)
{
    switch (v.kind) {
    case TTemplateValue::Integer:
        return v.integer;
    case TTemplateValue::Set:
        return v.items;
    default:
        return v.text;
    }
}

// A reference property whose component is looked up once the whole template is read.
struct TFixup {
    TComponent* component;
    std::string path, target;
    int line;
};

class TLoader {
public:
    TLoader(TComponent* root, const TTemplate& tmpl, TLoadSession& session)
        : root_(root), tmpl_(tmpl), session_(session)
    {}

    void Apply()
    {
        const TTemplateObject& top = tmpl_.root;
        Guard(top.line, [&] { NameRoot(top.name); });
        ApplyObject(top, root_);
        // References wait until the template's objects all exist, so a property may name a
        // component that comes later in the template.
        for (const TFixup& f : fixups_)
            Guard(f.line, [&] { SetPropValue(f.component, f.path, static_cast<TObject*>(FindByPath(f.target))); });
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        throw ETemplateError(tmpl_.fileName, line, what);
    }

    // Runs step; an error it raises becomes an error at this template line.
    template <class Step> void Guard(int line, Step step) const
    {
        // An error from a nested template already carries its own file and line, so it passes
        // unchanged and must be caught before the more general types.
        try {
            step();
        } catch (const ETemplateError&) {
            throw;
        } catch (const Exception& e) {
            Fail(line, e.message);
        } catch (const std::exception& e) { // from a property setter
            Fail(line, e.what());
        }
    }

    // The root keeps its template name unless a sibling has it (two frames of one class on a
    // form): then it gets a numbered one, and the owner's template names it anyway.
    void NameRoot(const std::string& name)
    {
        TComponent* owner = root_->GetOwner();
        std::string unique = name;
        // For a second frame named Frame1 under the same owner the loop tries Frame1_1, then
        // Frame1_2, until a name is free. Finding root_ itself also ends it, so a name the root
        // already has is not numbered.
        for (int i = 1; owner && owner->FindComponent(unique) && owner->FindComponent(unique) != root_; ++i)
            unique = name + "_" + std::to_string(i);
        root_->SetName(unique);
    }

    void ApplyObject(const TTemplateObject& object, TComponent* component)
    {
        for (const TTemplateProperty& p : object.properties)
            ApplyProperty(component, p);
        for (const TTemplateObject& child : object.children)
            ApplyChild(child, component);
    }

    void ApplyChild(const TTemplateObject& object, TComponent* parent)
    {
        TComponent* child = object.inherited ? Inherited(object, parent) : Created(object, parent);
        child->SetLoading(true);
        ApplyObject(object, child);
        // Added after its own children, so Loaded() reaches the inner components first.
        session_.Add(child);
    }

    TComponent* Inherited(const TTemplateObject& object, TComponent* parent) const
    {
        // The parent is asked first because it may own the component itself, as a frame does with
        // its contents; otherwise the root is searched.
        TComponent* child = parent->FindComponent(object.name);
        if (!child)
            child = root_->FindComponent(object.name);
        if (!child)
            Fail(object.line, "no inherited component named " + object.name);
        TClass cls = FindClass(object.className);
        if (!cls || !child->InheritsFrom(cls))
            Fail(object.line, object.name + " is a " + child->ClassName() + ", not a " + object.className);
        return child;
    }

    TComponent* Created(const TTemplateObject& object, TComponent* parent) const
    {
        TClass cls = FindClass(object.className);
        if (!cls)
            Fail(object.line, "unknown class " + object.className);
        if (root_->FindComponent(object.name))
            Fail(object.line, "a component named " + object.name + " already exists");
        const TFieldInfo* field = FindFieldInfo(root_->ClassType(), object.name);
        if (field && !cls->InheritsFrom(field->fieldClassOf()))
            Fail(object.line,
                 "field " + object.name + " holds a " + field->fieldClassOf()->name + ", not a " + object.className);
        TComponent* child = nullptr;
        Guard(object.line, [&] {
            child = CreateComponent(cls, root_);
            try {
                child->SetName(object.name);
            } catch (...) {
                // A component that could not be named must not stay behind in the root, so it is
                // deleted before Guard turns the error into one at this template line.
                delete child;
                throw;
            }
        });
        // Stored before the parent is set, so code run by SetParentComponent can already use the
        // field.
        if (field)
            field->store(root_, child);
        Guard(object.line, [&] { child->SetParentComponent(parent); });
        return child;
    }

    void ApplyProperty(TComponent* component, const TTemplateProperty& p)
    {
        Guard(p.line, [&] {
            const TPropInfo* info = ResolvePropPath(component, p.path).second;
            if (!Accepts(info->kind, p.value.kind))
                throw EPropertyError("invalid value " + Describe(p.value) + " for property " + info->name);
            if (info->kind == TPropKind::Event)
                BindEvent(component, p.path, root_, p.value.text);
            else if (info->kind == TPropKind::Reference)
                fixups_.push_back({component, p.path, p.value.text, p.line});
            else
                SetPropValue(component, p.path, ToPropValue(p.value));
        });
    }

    // "nil", a component of the root, or a dotted path into components they own.
    TComponent* FindByPath(const std::string& path) const
    {
        if (path == "nil")
            return nullptr;
        TComponent* c = root_;
        std::string_view rest = path;
        while (!rest.empty()) {
            std::size_t dot = rest.find('.');
            std::string_view step = rest.substr(0, dot);
            // Each step searches the components of the one before: "Frame1.Edit1" finds Frame1 in
            // the root, then Edit1 in Frame1. The root's own name is tried only while the search
            // is still at the root, after the components it owns.
            TComponent* next = c->FindComponent(step);
            if (!next && c == root_ && step == root_->GetName())
                next = root_;
            if (!next)
                throw EPropertyError("unknown component " + path);
            c = next;
            rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        }
        return c;
    }

    TComponent* root_;
    const TTemplate& tmpl_;
    TLoadSession& session_;
    std::vector<TFixup> fixups_;
};

void ApplyClassTemplate(TComponent* instance, TClass cls, const TTemplate& tmpl, TLoadSession& session)
{
    if (tmpl.root.className != cls->name)
        throw ETemplateError(tmpl.fileName, tmpl.root.line,
                             "the template of " + cls->name + " describes " + tmpl.root.className);
    TLoader(instance, tmpl, session).Apply();
}

} // namespace

const TTemplate* FindClassTemplate(std::string_view className)
{
    TemplateStore& store = Store();
    if (auto done = store.parsed.find(className); done != store.parsed.end())
        return done->second.get();
    const std::string fileName = std::string(className) + ".tmpl";
    const std::string* text = nullptr;
    if (auto test = store.testSources.find(className); test != store.testSources.end())
        text = &test->second;
    else
        text = FindResource("templates/" + fileName);
    if (!text)
        return nullptr;
    // Parsed before it is stored, so a template with an error is not cached and fails again on the
    // next call. A class without a template is not remembered either.
    auto parsed = std::make_unique<TTemplate>(ParseTemplate(fileName, *text));
    return store.parsed.emplace(std::string(className), std::move(parsed)).first->second.get();
}

void SetTemplateSourceForTesting(const std::string& className, std::optional<std::string> text)
{
    TemplateStore& store = Store();
    // The parsed copy has to go, or FindClassTemplate would keep returning the old one; pointers
    // it gave out for this class end here.
    store.parsed.erase(className);
    if (text)
        store.testSources[className] = std::move(*text);
    else
        store.testSources.erase(className);
}

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor)
{
    // The templates are all found and parsed before the instance is touched, so a syntax error
    // leaves it as it was. rootAncestor itself is excluded, and classes without a template are
    // skipped.
    std::vector<std::pair<TClass, const TTemplate*>> chain; // concrete class first
    for (TClass c = instance->ClassType(); c && c != rootAncestor; c = c->parent)
        if (const TTemplate* t = FindClassTemplate(c->name))
            chain.emplace_back(c, t);

    TLoadSession own;
    TLoadSession* outer = currentSession;
    TLoadSession& session = outer ? *outer : own;
    currentSession = &session;
    // Runs on an exception too; otherwise currentSession would be left pointing at own after this
    // call has ended.
    struct Restore {
        TLoadSession* previous;
        ~Restore() { currentSession = previous; }
    } restore{outer};

    instance->SetLoading(true);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        ApplyClassTemplate(instance, it->first, *it->second, session);
    session.Add(instance);

    if (!outer) {
        // Cleared before the calls because Loaded() may itself create components from templates.
        // They then get a session of their own; sharing this one would append to the vector while
        // the loop walks it.
        currentSession = nullptr;
        for (TComponent* c : own.loaded) {
            c->SetLoading(false);
            c->Loaded();
        }
    }
    return !chain.empty();
}
