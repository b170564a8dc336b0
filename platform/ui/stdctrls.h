#pragma once
// Labels, push buttons and one-line edits.

#include <string>

#include "platform/ui/controls.h"

// A caption. "&Name" makes Alt+N move the focus to FocusControl, and the caption without
// the accelerator mark and a closing colon is FocusControl's accessible name. With AutoSize the label
// keeps its designed bounds and grows to fit its text, so nothing is clipped.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    bool GetAutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    TWinControl* GetFocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* control);

    void SetBounds(int left, int top, int width, int height) override;
    // Scales the designed size, which the text's size then grows as ever.
    void ChangeScale(int multiplier, int divider) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    bool DialogKey(const TWSKey& key, bool focused, bool perform) override;
    std::unique_ptr<TWSControl> CreateNative(TWSControl* parent) override;
    void InitNative() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    void AdjustSize();
    // The caption names the focus control for assistive technology.
    void NameFocusControl();

    bool autoSize_ = true;
    TWinControl* focusControl_ = nullptr;
    int designWidth_ = 0, designHeight_ = 0; // the size set from outside, which AutoSize only grows
};

// A push button. "&Process" makes Alt+P click it. In its form, Enter clicks the Default
// button unless another button has the focus (a focused button takes Enter itself), and
// Esc clicks the Cancel button. The button Enter would click is the one drawn as the
// default: the focused button, or the Default button while no button has the focus.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    bool GetDefault() const { return default_; }
    void SetDefault(bool value);
    bool GetCancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    int GetModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }

    void Click() override;

protected:
    bool DialogKey(const TWSKey& key, bool focused, bool perform) override;
    void FocusChanged(TWinControl* focused) override;
    std::unique_ptr<TWSControl> CreateNative(TWSControl* parent) override;
    void InitNative() override;
    void WSClicked() override;

private:
    void SetActive(bool active);

    bool default_ = false;
    bool active_ = false; // drawn as the default button
    bool cancel_ = false;
    int modalResult_ = 0;
};

// A one-line edit. OnChange fires when the text changes, by typing or by SetText with a
// different text. Tab and Shift+Tab into it, and a label's accelerator, select its text
// (typing then replaces it, as in the system's dialogs); a local file dropped onto
// it replaces the text with the file's path, as if typed.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    bool GetReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    std::unique_ptr<TWSControl> CreateNative(TWSControl* parent) override;
    void InitNative() override;
    void TextChanged() override;
    void EnteredByKeyboard() override;
    void WSTextEdited(const std::string& text) override;
    void WSFileDropped(const std::string& path) override;

private:
    bool readOnly_ = false;
    bool fromNative_ = false;
};
