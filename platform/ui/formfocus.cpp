// A form's keyboard handling: which control has the focus, the enter and exit events
// on the way there, Tab order across nested containers, and the dialog keys (Enter for
// the default button, Esc for the cancel button, Alt+letter accelerators), which the
// toolkit honours only inside its own dialogs.
#include "platform/ui/dispatch.h"
#include "platform/ui/forms.h"
#include "platform/ui/ws/wsforms.h"

#include <algorithm>

namespace {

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
        int i = ((start + (forward ? step : -step)) % count + count) % count;
        if (sequence[i]->GetTabStop() && sequence[i]->CanFocus())
            return sequence[i];
    }
    return nullptr;
}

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
    const bool outermost = !movingFocus_;
    if (outermost) {
        focusReason_ = reason;
        movingFocus_ = true;
    }
    try {
        unsigned before = focusChanges_;
        control->GetHandle()->SetFocus(focusReason_);
        // The toolkit reports the change at once while the window is active, later otherwise.
        if (focusChanges_ == before)
            FocusControlChanged(control);
    } catch (...) {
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
    ++focusChanges_;
    if (target == activeControl_)
        return;
    TWinControl* previous = activeControl_;
    activeControl_ = target;
    BroadcastFocusChanged(this, target);

    // Left: the previous control and the containers it sits in that do not hold the target.
    std::vector<TWinControl*> left, entered;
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
        SafeDispatch(c, [c] { c->DoExit(); });
        if (activeControl_ != target)
            return;
    }
    for (auto c = entered.rbegin(); c != entered.rend(); ++c) {
        TWinControl* control = *c;
        SafeDispatch(control, [control] { control->DoEnter(); });
        if (activeControl_ != target)
            return;
    }
    if (focusReason_ != TWSFocusReason::Other)
        SafeDispatch(target, [target] { target->EnteredByKeyboard(); });
}

void TCustomForm::ControlRemoved(TControl* control)
{
    if (activeControl_ && control->ContainsControl(activeControl_))
        activeControl_ = nullptr;
}

void TCustomForm::FocusFirstControl()
{
    TWinControl* target = activeControl_;
    activeControl_ = nullptr; // so that its enter events fire
    if (!target || !target->CanFocus())
        target = FindNextControl(nullptr, true);
    if (target)
        target->SetFocus();
}

bool TCustomForm::ProcessDialogKey(const TWSKey& key, bool perform)
{
    if (key.Key == vkTab && !key.Ctrl && !key.Alt) {
        TWinControl* next = FindNextControl(activeControl_, !key.Shift);
        if (!next)
            return false;
        if (perform)
            FocusControl(next, key.Shift ? TWSFocusReason::Backtab : TWSFocusReason::Tab);
        return true;
    }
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
