#pragma once
// Actions: a command with a caption and a category, run through OnExecute.

#include <string>

#include "platform/ui/classes.h"

class TAction : public TComponent {
public:
    using TComponent::TComponent;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    const std::string& GetCategory() const { return category_; }
    void SetCategory(const std::string& v) { category_ = v; }
    const std::string& GetCaption() const { return caption_; }
    void SetCaption(const std::string& v) { caption_ = v; }
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    bool GetVisible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }

    // Fires OnExecute when the action is enabled and has a handler; whether it did.
    virtual bool Execute();

    TNotifyEvent OnExecute;

private:
    std::string category_, caption_;
    bool enabled_ = true, visible_ = true;
};
