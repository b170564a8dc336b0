#pragma once
// Forms (top-level windows), frames (containers built from templates) and the
// application object with its event loop and default error reporting.

#include "platform/ui/controls.h"

#include <exception>
#include <string>
#include <vector>

inline constexpr std::string_view TBorderStyleNames[] = {"bsNone",   "bsSingle",     "bsSizeable",
                                                         "bsDialog", "bsToolWindow", "bsSizeToolWin"};
inline constexpr TEnumType TBorderStyleType{"TBorderStyle", TBorderStyleNames};

enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter
};
inline constexpr std::string_view TPositionNames[] = {
    "poDesigned",      "poDefault",       "poDefaultPosOnly", "poDefaultSizeOnly",
    "poScreenCenter",  "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"};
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

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    // Starts the toolkit, given only the program's name (not the command line).
    void Initialize();
    bool GetMainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    // Every top-level window has its own task-bar entry here; kept for the setting only.
    void SetMainFormOnTaskBar(bool value) { mainFormOnTaskBar_ = value; }
    // The program's name until set.
    std::string GetTitle() const;
    void SetTitle(const std::string& title) { title_ = title; }
    TCustomForm* GetMainForm() const { return mainForm_; }

    // Makes a form owned by the application; the first one made is the main form. The
    // reference is set before the form is built, so its own handlers may use it.
    template <class T>
    void CreateForm(T*& reference);

    // Shows the main form and runs the event loop until Terminate (the main form's close).
    void Run();
    void ProcessMessages();
    void Terminate();
    bool GetTerminated() const { return terminated_; }

    // The default error reporting, for the error being handled (inside a catch block).
    void HandleException(TObject* sender);
    // An error-icon message box captioned with the title, showing the message with the
    // period rule (ExceptionDisplayText); the program goes on.
    void ShowException(const std::exception& error);

    void Notification(TComponent* component, TOperation operation) override;

private:
    void FormCreated(TComponent* form);

    std::string title_;
    bool mainFormOnTaskBar_ = false;
    bool terminated_ = false;
    TCustomForm* mainForm_ = nullptr;
};

extern TApplication* Application;

// Frees the application's forms and the toolkit, at the end of the program.
void DoneApplication();

// Registers the control and form classes for templates (RegisterLayerClasses calls it).
void RegisterControlClasses();

template <class T>
void TApplication::CreateForm(T*& reference)
{
    T* form = new T(this);
    reference = form;
    try {
        FinishConstruction(form, T::StaticClass());
    } catch (...) {
        reference = nullptr;
        throw;
    }
    FormCreated(form);
}
