#pragma once
// Small component classes for the component model and template tests: every kind of
// published property, template fields and handlers, and a log of what happened.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/classes.h"

// What the test classes did, in order ("set Count=2", "loaded Form.Item1", "free Item1").
std::vector<std::string>& TestLog();

enum TTestKind { tkFirst, tkSecond, tkThird };
inline constexpr std::string_view TTestKindNames[] = {"tkFirst", "tkSecond", "tkThird"};
inline constexpr TEnumType TTestKindType{"TTestKind", TTestKindNames};

enum TTestStyle { tsA, tsB, tsC };
using TTestStyles = TSet<TTestStyle>;
inline constexpr std::string_view TTestStyleNames[] = {"tsA", "tsB", "tsC"};
inline constexpr TEnumType TTestStyleType{"TTestStyle", TTestStyleNames};

inline constexpr TIdent TTestCountIdents[] = {{"cnFew", 3}, {"cnMany", 42}};

// A nested persistent, like a font.
class TTestInner : public TPersistent {
public:
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    long long Value = 0;
    std::string Label;
};

class TTestItem : public TComponent {
public:
    explicit TTestItem(TComponent* owner);
    ~TTestItem() override;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    int GetCount() const { return count_; }
    void SetCount(int v);
    const std::string& GetText() const { return text_; }
    void SetText(const std::string& v) { text_ = v; }
    TTestKind GetKind() const { return kind_; }
    void SetKind(TTestKind v) { kind_ = v; }
    TTestInner* GetInner() const { return inner_.get(); }
    TTestItem* GetBuddy() const { return buddy_; }
    void SetBuddy(TTestItem* v) { buddy_ = v; }
    std::string GetPath() const { return "read only"; }

    bool Flag = false;
    TTestStyles Styles;
    TNotifyEvent OnPing;
    TComponent* ParentComponent = nullptr;
    std::string TextWhenLoaded;
    bool LoadingWhenLoaded = true;

    void SetParentComponent(TComponent* parent) override { ParentComponent = parent; }
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    int count_ = 0;
    std::string text_;
    TTestKind kind_ = tkFirst;
    std::unique_ptr<TTestInner> inner_ = std::make_unique<TTestInner>();
    TTestItem* buddy_ = nullptr;
};

// A component built from the templates of its class chain below TTestItem.
class TTestRoot : public TTestItem {
public:
    using TTestItem::TTestItem;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    void AfterConstruction() override;
};

// Created as a child of TTestForm's template, with a template of its own.
class TTestPanel : public TTestRoot {
public:
    using TTestRoot::TTestRoot;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    TTestItem* Knob = nullptr;
};

class TTestForm : public TTestRoot {
public:
    using TTestRoot::TTestRoot;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    void ItemPing(TObject* sender);

    std::string Caption;
    TTestItem* Item1 = nullptr;
    TTestPanel* Panel1 = nullptr;
};

class TTestDerivedForm : public TTestForm {
public:
    using TTestForm::TTestForm;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    void DerivedPing(TObject* sender);

    TTestItem* Item2 = nullptr;
    TTestPanel* Extra = nullptr;
};

// Derives from TTestForm and has no template of its own.
class TTestBareForm : public TTestForm {
public:
    using TTestForm::TTestForm;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
};

void RegisterTestClasses();
