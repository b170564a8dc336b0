#pragma once
// Forms (top-level windows) and frames (containers built from templates).

#include <string>
#include <vector>

#include "platform/ui/controls.h"

inline constexpr std::string_view TBorderStyleNames[] = {"bsNone",   "bsSingle",     "bsSizeable",
                                                         "bsDialog", "bsToolWindow", "bsSizeToolWin"};
inline constexpr TEnumType TBorderStyleType{"TBorderStyle", TBorderStyleNames};

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
inline constexpr std::string_view TPositionNames[] = {"poDesigned",        "poDefault",        "poDefaultPosOnly",
                                                      "poDefaultSizeOnly", "poScreenCenter",   "poDesktopCenter",
                                                      "poMainFormCenter",  "poOwnerFormCenter"};
inline constexpr TEnumType TPositionType{"TPosition", TPositionNames};

// A top-level window. Creating one applies the templates of its class chain, most basic
// class first, then runs the creation step (DoCreate). Its bounds are its client area.
class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    void AfterConstruction() override;

    // bsDialog: fixed size, a close box and no minimise or maximise box.
    TBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    // poScreenCenter and the other centred positions centre the form when it is first shown.
    TPosition GetPosition() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    bool GetOldCreateOrder() const { return oldCreateOrder_; }
    void SetOldCreateOrder(bool value) { oldCreateOrder_ = value; }
    // The resolution the form's pixels are meant at: the template's (96) until the window
    // is made, which scales the form to its screen's; a move to a screen of another
    // resolution scales it again.
    int GetPixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value);
    void ChangeScale(int multiplier, int divider) override;
    int GetTextHeight() const { return textHeight_; }
    void SetTextHeight(int value) { textHeight_ = value; }
    int GetModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }

    // The control with the focus; set while hidden, the one focused when the form is shown.
    TWinControl* GetActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);

    // Showing fires OnShow first, makes the window, centres it the first time and focuses
    // the active control (or the first in Tab order).
    void SetVisible(bool visible) override;
    // Hides the form; closing the application's main form ends the event loop.
    void Close();
    bool CanFocus() const override;
    void SetFocus() override;

    // The windowed controls of this form depth first, each parent's children in Tab order.
    // Tab moves through the tab stops among them that can take the focus, wrapping round;
    // a container that is no tab stop is passed over but its children are not.
    // FindNextControl: the next such after current (nullptr when there is none).
    std::vector<TWinControl*> TabSequence() const;
    TWinControl* FindNextControl(TWinControl* current, bool forward) const;

    // Focus bookkeeping, told by this form's controls. A move made while another is under
    // way (an enter handler passing the focus on) continues that move and keeps its reason.
    void FocusControl(TWinControl* control, TWSFocusReason reason = TWSFocusReason::Other);
    void FocusControlChanged(TWinControl* control);
    void ControlRemoved(TControl* control);
    void UpdateTabChain();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    // The creation step, after the templates were applied; fires OnCreate (guarded).
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoHide();
    // Tab, Enter, Esc and accelerators, offered to the focused control, then to all.
    bool ProcessDialogKey(const TWSKey& key, bool perform);

    std::unique_ptr<TWSControl> CreateNative(TWSControl* parent) override;
    void InitNative() override;
    void CreateHandle() override;
    bool IsWindowRoot() const override { return true; }
    void WSFocusIn() override {}
    void WSBoundsChanged(const TWSRect& bounds) override;
    void WSCloseRequested() override;
    bool WSDialogKey(const TWSKey& key) override;
    bool WSWantsDialogKey(const TWSKey& key) override;
    void WSDpiChanged(int pixelsPerInch, const TWSRect& suggested) override;

private:
    void PlaceOnScreen();
    void FocusFirstControl();
    void EndFocusMove();
    bool BroadcastDialogKey(const TWinControl* parent, const TWSKey& key, bool perform);
    static void BroadcastFocusChanged(const TWinControl* parent, TWinControl* focused);

    TBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    bool oldCreateOrder_ = false;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    int modalResult_ = 0;
    TWinControl* activeControl_ = nullptr;
    unsigned focusChanges_ = 0;
    TWSFocusReason focusReason_ = TWSFocusReason::Other; // of the move under way
    bool movingFocus_ = false;
    bool placed_ = false;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
};

// A container built from the templates of its class chain, placed into forms. Its
// templates are meant at 96 pixels per inch: put into a form of another resolution, it
// is scaled to the form's.
class TFrame : public TWinControl {
public:
    explicit TFrame(TComponent* owner);
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    void AfterConstruction() override;
    void SetParent(TWinControl* parent) override;
    void ChangeScale(int multiplier, int divider) override;
    int PixelsPerInch() const { return pixelsPerInch_; }

private:
    int pixelsPerInch_ = 96;
};

// The form a control sits in (the control itself when it is a form); nullptr when none.
TCustomForm* GetParentForm(const TControl* control);
