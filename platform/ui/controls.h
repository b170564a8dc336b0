#pragma once
// Controls: visual components with a parent, bounds, anchors, size constraints, font and
// colour, and windowed controls holding children, with Tab order and keyboard focus.
// A control keeps its own state and hands it to its native widget (platform/ui/ws/)
// once that exists: natives are made when the form is first shown, or when a control
// is put into a parent that already has one.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/classes.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ws/wscontrols.h"

class TWinControl;
class TCustomForm;

// An operation the control cannot do in its state (focusing a hidden control...).
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
inline constexpr std::string_view TAnchorKindNames[] = {"akLeft", "akTop", "akRight", "akBottom"};
inline constexpr TEnumType TAnchorKindType{"TAnchorKind", TAnchorKindNames};

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl };
using TShiftState = TSet<TShiftStateFlag>;

// Whether caption marks key ('A'..'Z', '0'..'9') as its accelerator: "&Open" marks 'O'.
bool IsAccel(int key, const std::string& caption);

// value * multiplier / divider, rounded half away from zero (as the system's MulDiv).
int ScaleValue(int value, int multiplier, int divider);
// A font's height in pixels at another resolution: the whole points it stands for (-11
// at 96 pixels per inch is 8 points), in pixels there (-16 at 144, -13 at 120, -21 at
// 192), as fonts keep their size in points. Text then grows no more than the layout
// (small sizes are drawn narrower than their height says), and scaling back gives the
// height scaled from.
int ScaleFontHeight(int height, int toPixelsPerInch, int fromPixelsPerInch);

// Limits of a control's size; 0 is no limit.
class TSizeConstraints : public TPersistent {
public:
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    void Assign(const TPersistent* source) override;

    int GetMaxHeight() const { return maxHeight_; }
    void SetMaxHeight(int value);
    int GetMaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int value);
    int GetMinHeight() const { return minHeight_; }
    void SetMinHeight(int value);
    int GetMinWidth() const { return minWidth_; }
    void SetMinWidth(int value);

    void Constrain(int& width, int& height) const;
    // Scales the limits, without a change notification (the control scales its bounds next).
    void ChangeScale(int multiplier, int divider);

    TNotifyEvent OnChange;

private:
    void Update(int& field, int value);

    int maxHeight_ = 0, maxWidth_ = 0, minHeight_ = 0, minWidth_ = 0;
};

class TControl : public TComponent, protected TWSControlEvents {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    TWinControl* GetParent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;

    int GetLeft() const { return left_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    int GetTop() const { return top_; }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    int GetWidth() const { return width_; }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    int GetHeight() const { return height_; }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    // The area children are placed in; controls here have no border of their own.
    int GetClientWidth() const { return width_; }
    void SetClientWidth(int value) { SetWidth(value); }
    int GetClientHeight() const { return height_; }
    void SetClientHeight(int value) { SetHeight(value); }

    TAnchors GetAnchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);
    TSizeConstraints* GetConstraints() const { return constraints_.get(); }

    bool GetEnabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    bool GetVisible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are its parents up to a shown form.
    bool Showing() const { return showing_; }

    TColor GetColor() const { return color_; }
    void SetColor(TColor color);
    bool GetParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    TFont* GetFont() const { return font_.get(); }
    bool GetParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    // Caption and Text are one string: labels, buttons and forms call it the caption,
    // edits the text.
    const std::string& GetCaption() const { return text_; }
    void SetCaption(const std::string& caption) { SetText(caption); }
    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text);

    const std::string& GetHint() const { return hint_; }
    void SetHint(const std::string& value) { hint_ = value; }
    const std::string& GetHelpKeyword() const { return helpKeyword_; }
    void SetHelpKeyword(const std::string& value) { helpKeyword_ = value; }
    int GetHelpContext() const { return helpContext_; }
    void SetHelpContext(int value) { helpContext_ = value; }
    const std::string& GetImeName() const { return imeName_; }
    void SetImeName(const std::string& value) { imeName_ = value; }
    // The name assistive technology reads for the control (a label names its FocusControl).
    const std::string& GetAccessibleName() const { return accessibleName_; }
    virtual void SetAccessibleName(const std::string& name);

    // Fires OnClick; the layer calls it for clicks and keys, guarded.
    virtual void Click();

    // Scales the control from one resolution to another (multiplier/divider, as
    // ScaleValue rounds): its position within the parent, its size, its size limits and
    // its font unless that is the parent's (ScaleFontHeight); a windowed control its
    // children too.
    virtual void ChangeScale(int multiplier, int divider);

    // This control, or for a windowed control also one of its descendants.
    virtual bool ContainsControl(const TControl* control) const { return control == this; }

    // The native widget, made now if need be (its form's window too).
    TWSControl* GetHandle();
    bool HandleAllocated() const { return native_ != nullptr; }

    TNotifyEvent OnClick;
    TNotifyEvent OnResize;

protected:
    friend class TWinControl;
    friend class TCustomForm;

    // The resizing notification, after the size changed; fires OnResize.
    virtual void Resize();
    // A key offered by the form: Enter and Esc (focused tells whether this control has the
    // focus) and Alt+letter accelerators. With perform false only whether it would act.
    virtual bool DialogKey(const TWSKey& key, bool focused, bool perform);
    // Told to every control of a form when the focus moved to `focused`.
    virtual void FocusChanged(TWinControl* /*focused*/) {}

    virtual std::unique_ptr<TWSControl> CreateNative(TWSControl* parent) = 0;
    // Hands the control's state to a freshly made native.
    virtual void InitNative();
    virtual void CreateHandle();
    virtual void DestroyHandle();
    virtual bool IsWindowRoot() const { return false; }
    TWSControl* Native() const { return native_.get(); }
    template <class N> N* NativeAs() const
    {
        return static_cast<N*>(native_.get()); // made by this class's own CreateNative
    }

    virtual void TextChanged();
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void UpdateShowing();
    // Bounds without touching the anchor distances (anchoring itself uses this).
    void ApplyBounds(int left, int top, int width, int height);
    virtual void BoundsResized();

    void WSFocusIn() override {}
    void WSBoundsChanged(const TWSRect&) override {}
    void WSClicked() override {}
    void WSTextEdited(const std::string&) override {}
    void WSCloseRequested() override {}
    bool WSDialogKey(const TWSKey&) override { return false; }
    bool WSWantsDialogKey(const TWSKey&) override { return false; }
    void WSFileDropped(const std::string&) override {}
    void WSDpiChanged(int, const TWSRect&) override {}

    bool visible_ = true;
    bool showing_ = false;

private:
    void HandleNeeded();
    void UpdateAnchorRules();
    void AnchorToParent(int parentWidth, int parentHeight);
    void InheritFont();
    void InheritColor();
    void ApplyColor(TColor color);

    TWinControl* parent_ = nullptr;
    std::unique_ptr<TWSControl> native_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int anchorRight_ = 0, anchorBottom_ = 0; // distances to the parent's right and bottom edges
    TAnchors anchors_{akLeft, akTop};
    std::unique_ptr<TSizeConstraints> constraints_;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = false;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool inheritingFont_ = false;
    std::string text_, hint_, helpKeyword_, imeName_, accessibleName_;
    int helpContext_ = 0;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    // Children in the order they were put in, labels included.
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
    bool ContainsControl(const TControl* control) const override;

    // The position among the parent's windowed children that Tab follows. Set while a
    // template is read, the values are sorted out once it is loaded.
    int GetTabOrder() const;
    void SetTabOrder(int order);
    bool GetTabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    void ChangeScale(int multiplier, int divider) override;
    // The windowed children in Tab order.
    const std::vector<TWinControl*>& TabList() const { return tabList_; }

    // Visible and enabled, with its parents, on a visible form.
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();

    void Loaded() override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    // The showing-changed notification, after Showing() changed (children are told first).
    virtual void ShowingChanged() {}
    virtual void DoEnter();
    virtual void DoExit();
    // After the enter events of a move from the keyboard (Tab, Shift+Tab or a label's
    // accelerator) that ended on this control.
    virtual void EnteredByKeyboard() {}

    std::unique_ptr<TWSControl> CreateNative(TWSControl* parent) override;
    void InitNative() override;
    void CreateHandle() override;
    void DestroyHandle() override;
    void FontChanged() override;
    void ColorChanged() override;
    void UpdateShowing() override;
    void BoundsResized() override;
    void WSFocusIn() override;

private:
    friend class TControl;
    friend class TCustomForm;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void RenumberTabList();
    void TabChainChanged();

    bool scaling_ = false; // children keep their places until they are scaled themselves
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    int tabOrder_ = 0;
    bool tabStop_ = false;
};
