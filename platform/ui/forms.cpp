/*
 * Runs top-level windows and the template-built containers placed in them, from creation through
 * showing, scaling and keyboard focus to teardown. Construction applies the templates and the
 * creation step; showing then makes the native window, which scales the form to its screen,
 * centres it if asked and hands the focus to a control. Focus moves and the toolkit's focus
 * reports meet in FocusControlChanged, which keeps activeControl_ current and fires the exit and
 * enter events. Dialog keys arrive through two toolkit callbacks that share one routine, once to
 * ask and once to act. The pixels-per-inch fields record the resolution the present bounds are
 * meant at, so each rescale starts from them.
 */
#include "platform/ui/forms.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/templateloader.h"
#include "platform/ui/ws/wsforms.h"

// Climbs to the topmost parent and casts that. A control whose root is not a form, such as a frame
// not yet placed, yields nullptr.
TCustomForm* GetParentForm(const TControl* control)
{
    if (!control)
        return nullptr;
    while (control->GetParent())
        control = control->GetParent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

// ---- forms -----------------------------------------------------------------------

TClass TCustomForm::StaticClass()
{
    static const TClassInfo info = TPublished<TCustomForm, TWinControl>("TCustomForm");
    return &info;
}

TClass TForm::StaticClass()
{
    static const TClassInfo info = TPublished<TForm, TCustomForm>("TForm")
                                       .String("Caption", &TForm::GetCaption, &TForm::SetCaption)
                                       .Integer("ClientWidth", &TForm::GetClientWidth, &TForm::SetClientWidth)
                                       .Integer("ClientHeight", &TForm::GetClientHeight, &TForm::SetClientHeight)
                                       .Enum("BorderStyle", &TForm::GetBorderStyle, &TForm::SetBorderStyle,
                                             TBorderStyleType)
                                       .Enum("Position", &TForm::GetPosition, &TForm::SetPosition, TPositionType)
                                       .Boolean("OldCreateOrder", &TForm::GetOldCreateOrder, &TForm::SetOldCreateOrder)
                                       .Integer("PixelsPerInch", &TForm::GetPixelsPerInch, &TForm::SetPixelsPerInch)
                                       .Integer("TextHeight", &TForm::GetTextHeight, &TForm::SetTextHeight)
                                       .Reference("ActiveControl", &TForm::GetActiveControl, &TForm::SetActiveControl)
                                       .Event("OnCreate", &TForm::OnCreate)
                                       .Event("OnShow", &TForm::OnShow)
                                       .Event("OnHide", &TForm::OnHide);
    return &info;
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner)
{
    // Written straight to the field, because SetVisible on a form still marked visible would run
    // the hide path and DoHide.
    visible_ = false;
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm()
{
    // The owned components go here, while activeControl_ and the other members still exist; by the
    // time a base destructor runs, the TCustomForm part is already gone.
    Destroying();
    DestroyComponents(); // its controls refer to the form while they go
}

// The order matters: the templates fill in properties and events first, so DoCreate finds OnCreate
// assigned and the controls in place. A Visible read from a template is only noted by SetVisible
// during loading and is acted on here.
void TCustomForm::AfterConstruction()
{
    TWinControl::AfterConstruction();
    InitInheritedComponent(this, TCustomForm::StaticClass());
    DoCreate();
    if (visible_) { // the template asked for it: shown once created
        // Reset first, since SetVisible returns at once when the value does not change.
        visible_ = false;
        SetVisible(true);
    }
}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        SafeDispatch(this, [this] { OnCreate(this); });
}

// Not guarded, unlike DoCreate: an error in OnShow leaves SetVisible before visible_ is set, so
// the form stays hidden and can be shown again.
void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::SetBorderStyle(TBorderStyle style)
{
    // Kept even without a window; InitNative applies it when one is made.
    borderStyle_ = style;
    if (Native())
        NativeAs<TWSWindow>()->SetBorderStyle(style);
}

// On a showing form a focusable control takes the real focus, and activeControl_ follows through
// FocusControlChanged with its events. Otherwise the choice is only stored, without events, for
// FocusFirstControl to pick up. Null clears the field and leaves the native focus where it is.
void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control && GetParentForm(control) != this)
        throw EInvalidOperation("The active control must be a control of the form");
    if (control && Showing() && control->CanFocus())
        control->SetFocus();
    else
        activeControl_ = control;
}

void TCustomForm::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    // While loading, the value is just recorded; AfterConstruction shows the form once everything
    // has been read.
    if (ComponentState().Contains(csLoading)) {
        visible_ = visible;
        return;
    }
    if (!visible) {
        visible_ = false;
        if (Native())
            Native()->SetVisible(false);
        UpdateShowing();
        DoHide();
        return;
    }
    DoShow(); // about to appear
    // The window must exist before placing: PlaceOnScreen needs its frame size, and making it may
    // rescale the form.
    GetHandle();
    if (!placed_) {
        // Set for uncentred positions too, so a later show keeps the place the form was left in
        // and a later change of position_ moves nothing.
        placed_ = true;
        PlaceOnScreen();
    }
    visible_ = true;
    Native()->SetVisible(true);
    UpdateShowing();
    NativeAs<TWSWindow>()->Activate();
    FocusFirstControl();
}

void TCustomForm::PlaceOnScreen()
{
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter: // centred on the screen as well: one window at a time here
    case poOwnerFormCenter:
        break;
    default:
        return;
    }
    // The outer frame is centred, its caption and borders included; Left and Top place it.
    TWSRect area = WSForms().Application().WorkArea();
    TWSSize frame = NativeAs<TWSWindow>()->FrameSize();
    // With a work area 1920 wide at left 0 and a frame 336 wide, left is 0 + 1584 / 2 = 792. A
    // frame 2000 wide would give -40; max raises that to 0, so the left and top edges stay inside
    // the work area.
    int left = std::max(area.left, area.left + (area.width - frame.width) / 2);
    int top = std::max(area.top, area.top + (area.height - frame.height) / 2);
    SetBounds(left, top, GetWidth(), GetHeight());
}

// Closing hides the form and does not destroy it.
void TCustomForm::Close()
{
    Hide();
    if (Application && Application->GetMainForm() == this)
        Application->Terminate();
}

bool TCustomForm::CanFocus() const { return visible_ && GetEnabled(); }

// Activates the window as a whole and leaves activeControl_ alone; GetHandle is used so that the
// window is made if need be.
void TCustomForm::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    static_cast<TWSWindow*>(GetHandle())->Activate();
}

std::unique_ptr<TWSControl> TCustomForm::CreateNative(TWSControl*) { return WSForms().CreateFormWindow(*this); }

void TCustomForm::InitNative()
{
    TWinControl::InitNative();
    NativeAs<TWSWindow>()->SetBorderStyle(borderStyle_);
    // Scaled before the controls' natives are made, so that they are made at their size.
    int screen = NativeAs<TWSWindow>()->PixelsPerInch();
    // A form designed at 96 on a 144 screen gets ChangeScale(144, 96), half as large again.
    // pixelsPerInch_ is then 144, so making the window again on that screen scales nothing.
    if (screen > 0 && pixelsPerInch_ > 0 && screen != pixelsPerInch_)
        ChangeScale(screen, pixelsPerInch_);
}

void TCustomForm::SetPixelsPerInch(int value)
{
    // The value later serves as a divider, so zero and negative values are dropped. Setting it
    // only restates what the present bounds mean and resizes nothing.
    if (value > 0)
        pixelsPerInch_ = value;
}

// Callers pass pixelsPerInch_ itself as the divider; it arrives as a copy, so updating the field
// here does not disturb the calculation.
void TCustomForm::ChangeScale(int multiplier, int divider)
{
    if (multiplier == divider)
        return;
    TWinControl::ChangeScale(multiplier, divider);
    pixelsPerInch_ = ScaleValue(pixelsPerInch_, multiplier, divider);
    textHeight_ = ScaleValue(textHeight_, multiplier, divider);
}

void TCustomForm::WSDpiChanged(int pixelsPerInch, const TWSRect& suggested)
{
    SafeDispatch(this, [&] {
        if (pixelsPerInch > 0 && pixelsPerInch != pixelsPerInch_)
            ChangeScale(pixelsPerInch, pixelsPerInch_);
        // Only the position is taken from the suggestion. The size is the form's own, read after
        // ChangeScale so that it is the rescaled one.
        SetBounds(suggested.left, suggested.top, GetWidth(), GetHeight());
    });
}

void TCustomForm::CreateHandle()
{
    TWinControl::CreateHandle();
    // Must follow the base call, as UpdateTabChain does nothing until the form has its native
    // window.
    UpdateTabChain();
}

void TCustomForm::WSBoundsChanged(const TWSRect& bounds)
{
    ApplyBounds(bounds.left, bounds.top, bounds.width, bounds.height);
}

void TCustomForm::WSCloseRequested()
{
    SafeDispatch(this, [this] { Close(); });
}

// ---- focus and dialog keys -------------------------------------------------------
// Which control has the focus, the enter and exit events on the way there, Tab order
// across nested containers, and the dialog keys (Enter for the default button, Esc for
// the cancel button, Alt+letter accelerators), which the toolkit honours only inside its
// own dialogs.

namespace {

// Each container comes before its children: a panel P holding A and B, followed by a button C,
// gives P, A, B, C. Nothing is filtered out here; callers test for tab stops, focusability or
// natives themselves.
void CollectTabSequence(const TWinControl* parent, std::vector<TWinControl*>& sequence)
{
    for (TWinControl* child : parent->TabList()) {
        sequence.push_back(child);
        CollectTabSequence(child, sequence);
    }
}

} // namespace

std::vector<TWinControl*> TCustomForm::TabSequence() const
{
    std::vector<TWinControl*> sequence;
    CollectTabSequence(this, sequence);
    return sequence;
}

TWinControl* TCustomForm::FindNextControl(TWinControl* current, bool forward) const
{
    std::vector<TWinControl*> sequence = TabSequence();
    int count = static_cast<int>(sequence.size());
    auto found = std::find(sequence.begin(), sequence.end(), current);
    // Without a current control Tab starts at the first, Shift+Tab at the last.
    int start = found != sequence.end() ? static_cast<int>(found - sequence.begin()) : (forward ? -1 : count);
    for (int step = 1; step <= count; ++step) {
        // The double modulo keeps the index in range in both directions. With three controls,
        // forward from 2 gives 3 % 3 = 0, and backward from 0 gives (-1 + 3) % 3 = 2. The last
        // step lands on the current control again, so a lone tab stop finds itself; an empty
        // sequence never gets here.
        int i = ((start + (forward ? step : -step)) % count + count) % count;
        if (sequence[i]->GetTabStop() && sequence[i]->CanFocus())
            return sequence[i];
    }
    return nullptr;
}

// Hands over the whole chain afresh, leaving out controls that have no native yet, so it has to
// run again when natives or the Tab order change.
void TCustomForm::UpdateTabChain()
{
    if (!Native() || ComponentState().Contains(csDestroying))
        return;
    std::vector<TWSControl*> chain;
    for (TWinControl* control : TabSequence())
        if (control->Native())
            chain.push_back(control->Native());
    NativeAs<TWSWindow>()->SetTabChain(chain);
}

void TCustomForm::FocusControl(TWinControl* control, TWSFocusReason reason)
{
    // Only the outermost move sets and resets the reason. A nested call from an enter handler
    // finds movingFocus_ set and uses the reason already there.
    const bool outermost = !movingFocus_;
    if (outermost) {
        focusReason_ = reason;
        movingFocus_ = true;
    }
    try {
        // A changed counter after SetFocus means the toolkit has already reported. If it has not,
        // the change is run here, and the late report then finds target equal to activeControl_
        // and fires nothing twice.
        unsigned before = focusChanges_;
        control->GetHandle()->SetFocus(focusReason_);
        // The toolkit reports the change at once while the window is active, later otherwise.
        if (focusChanges_ == before)
            FocusControlChanged(control);
    } catch (...) {
        // The reason must not outlive a failed move, or the next click would count as keyboard
        // entry.
        if (outermost)
            EndFocusMove();
        throw;
    }
    if (outermost)
        EndFocusMove();
}

void TCustomForm::EndFocusMove()
{
    movingFocus_ = false;
    focusReason_ = TWSFocusReason::Other; // clicks and the window's activation say nothing
}

void TCustomForm::FocusControlChanged(TWinControl* target)
{
    if (target == this || ComponentState().Contains(csDestroying))
        return;
    // Counted before the equality test, so that a report for the control already active still
    // tells FocusControl that the toolkit has answered.
    ++focusChanges_;
    if (target == activeControl_)
        return;
    TWinControl* previous = activeControl_;
    // Set before any handler runs: handlers see the new control, and the checks after each event
    // compare against this field to notice a further move.
    activeControl_ = target;
    BroadcastFocusChanged(this, target);

    // Left: the previous control and the containers it sits in that do not hold the target.
    std::vector<TWinControl*> left, entered;
    // Moving from edit A in panel P1 to edit B in panel P2 makes left A, P1 and entered B, P2. If
    // both edits sit in one panel, that panel is in neither list.
    for (TWinControl* c = previous; c && c != this && !c->ContainsControl(target); c = c->GetParent())
        left.push_back(c);
    // Entered from outside: the target and the containers it sits in that did not hold the previous one.
    for (TWinControl* c = target; c && c != this && !(previous && c->ContainsControl(previous)); c = c->GetParent())
        entered.push_back(c);
    // A container given the focus from inside itself (a label's accelerator, SetFocus) is
    // entered again, so that it can hand the focus on; Tab and Shift+Tab only pass it.
    const bool byTab = focusReason_ == TWSFocusReason::Tab || focusReason_ == TWSFocusReason::Backtab;
    if (entered.empty() && target != this && !byTab)
        entered.push_back(target);

    // A handler that moves the focus on ends this round; the move ran its own.
    for (TWinControl* c : left) {
        // Guarded one by one, so an error in one exit handler is reported and the remaining events
        // still fire.
        SafeDispatch(c, [c] { c->DoExit(); });
        if (activeControl_ != target)
            return;
    }
    // The list was built from the inside out; walking it backwards enters the outer container
    // before the control within it.
    for (auto c = entered.rbegin(); c != entered.rend(); ++c) {
        TWinControl* control = *c;
        SafeDispatch(control, [control] { control->DoEnter(); });
        if (activeControl_ != target)
            return;
    }
    if (focusReason_ != TWSFocusReason::Other)
        SafeDispatch(target, [target] { target->EnteredByKeyboard(); });
}

// Also covers the removal of a container that holds the active control. The pointer is dropped
// without exit events.
void TCustomForm::ControlRemoved(TControl* control)
{
    if (activeControl_ && control->ContainsControl(activeControl_))
        activeControl_ = nullptr;
}

// A remembered control that cannot take the focus gives way to the first usable tab stop. Without
// the reset, FocusControlChanged would see no change and return early. If nothing can be focused,
// activeControl_ stays null.
void TCustomForm::FocusFirstControl()
{
    TWinControl* target = activeControl_;
    activeControl_ = nullptr; // so that its enter events fire
    if (!target || !target->CanFocus())
        target = FindNextControl(nullptr, true);
    if (target)
        target->SetFocus();
}

// With perform false it only answers whether the key would be taken, along the same path as the
// real run. Tab with Ctrl or Alt held is not navigation and goes to the controls like other keys.
bool TCustomForm::ProcessDialogKey(const TWSKey& key, bool perform)
{
    if (key.key == vkTab && !key.ctrl && !key.alt) {
        TWinControl* next = FindNextControl(activeControl_, !key.shift);
        if (!next)
            return false;
        if (perform)
            FocusControl(next, key.shift ? TWSFocusReason::Backtab : TWSFocusReason::Tab);
        return true;
    }
    // The focused control is asked first, with the flag true; the broadcast then asks all controls
    // in turn with false until one accepts.
    if (activeControl_ && activeControl_->DialogKey(key, true, perform))
        return true;
    return BroadcastDialogKey(this, key, perform);
}

void TCustomForm::BroadcastFocusChanged(const TWinControl* parent, TWinControl* focused)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        control->FocusChanged(focused);
        if (auto* container = dynamic_cast<const TWinControl*>(control))
            BroadcastFocusChanged(container, focused);
    }
}

// Goes in Controls order, not Tab order, a container before its children. When two controls would
// accept the same key, the earlier one gets it.
bool TCustomForm::BroadcastDialogKey(const TWinControl* parent, const TWSKey& key, bool perform)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (control->DialogKey(key, false, perform))
            return true;
        if (auto* container = dynamic_cast<const TWinControl*>(control))
            if (BroadcastDialogKey(container, key, perform))
                return true;
    }
    return false;
}

bool TCustomForm::WSDialogKey(const TWSKey& key)
{
    // Stays false if a handler throws, so the toolkit is then told the key was not handled.
    bool handled = false;
    SafeDispatch(this, [&] { handled = ProcessDialogKey(key, true); });
    return handled;
}

bool TCustomForm::WSWantsDialogKey(const TWSKey& key)
{
    bool wanted = false;
    SafeDispatch(this, [&] { wanted = ProcessDialogKey(key, false); });
    return wanted;
}

// ---- frames ----------------------------------------------------------------------

TClass TFrame::StaticClass()
{
    static const TClassInfo info = TPublished<TFrame, TWinControl>("TFrame");
    return &info;
}

TFrame::TFrame(TComponent* owner) : TWinControl(owner)
{
    SetParentColor(true);
    SetBounds(0, 0, 320, 240);
}

void TFrame::AfterConstruction()
{
    TWinControl::AfterConstruction();
    InitInheritedComponent(this, TFrame::StaticClass());
}

void TFrame::SetParent(TWinControl* parent)
{
    // The base call comes first because GetParentForm climbs the new parent chain. A frame at 96
    // put into a form at 144 is scaled by 144/96 and then counts as 144, so moving it to another
    // form at 144 changes nothing.
    TWinControl::SetParent(parent);
    const TCustomForm* form = GetParentForm(this);
    if (form && form->GetPixelsPerInch() != pixelsPerInch_)
        ChangeScale(form->GetPixelsPerInch(), pixelsPerInch_);
}

void TFrame::ChangeScale(int multiplier, int divider)
{
    if (multiplier == divider)
        return;
    TWinControl::ChangeScale(multiplier, divider);
    // Kept in step with the bounds, so that SetParent does not apply the same scaling a second
    // time.
    pixelsPerInch_ = ScaleValue(pixelsPerInch_, multiplier, divider);
}
