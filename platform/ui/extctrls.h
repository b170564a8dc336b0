#pragma once
// A notebook: a container with named pages, one of them current.

#include <string>

#include "platform/rtl/strings.h"
#include "platform/ui/controls.h"

// The page names of a notebook; Text holds one name a line.
class TNotebookPages : public TPersistent {
public:
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    void Assign(const TPersistent* source) override;

    int Count() const { return static_cast<int>(names_.Count()); }
    std::string operator[](int index) const { return std::string(names_[static_cast<std::size_t>(index)]); }
    void Add(const std::string& name) { names_.Add(name); }
    void Clear() { names_.Clear(); }
    int IndexOf(const std::string& name) const; // -1 when absent

    std::string GetText() const { return names_.GetText(); }
    void SetText(const std::string& text) { names_.SetText(text); }

private:
    TStringList names_;
};

class TNotebook : public TWinControl {
public:
    explicit TNotebook(TComponent* owner);
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    TNotebookPages* GetPages() const { return pages_.get(); }
    int GetPageIndex() const { return pageIndex_; }
    void SetPageIndex(int index); // ignored outside 0..Count-1
    std::string GetActivePage() const;
    void SetActivePage(const std::string& name);

private:
    std::unique_ptr<TNotebookPages> pages_ = std::make_unique<TNotebookPages>();
    int pageIndex_ = 0;
};
