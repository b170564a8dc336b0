/*
 * Implements the labels, buttons and edits of a form on top of native controls made by
 * WSStdCtrls(). State is kept in the component and pushed down when a native exists, while
 * InitNative hands it to one created later, so properties can be set before or after. Input comes
 * back through the WS methods, and clicks and changes then run through SafeDispatch. Keys arrive
 * at DialogKey, which with perform false only tells whether the control would take the key.
 */
#include "platform/ui/stdctrls.h"

#include <algorithm>

#include "platform/ui/dispatch.h"
#include "platform/ui/forms.h"
#include "platform/ui/ws/wsstdctrls.h"

namespace {

bool NoModifiers(const TWSKey& key) { return !key.shift && !key.ctrl && !key.alt; }
// Shift is left unchecked, so Alt+Shift+letter counts as well as Alt+letter.
bool AltOnly(const TWSKey& key) { return key.alt && !key.ctrl; }

// A label's caption as words: "&Input filename:" is "Input filename", "&&" one ampersand.
std::string CaptionWords(const std::string& caption)
{
    std::string words;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The character after an ampersand is copied whatever it is, so "R&&D:" ends up as "R&D";
        // an ampersand at the very end marks nothing and stays.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        words += caption[i];
    }
    while (!words.empty() && (words.back() == ':' || words.back() == ' '))
        words.pop_back();
    return words;
}

} // namespace

// ---- labels --------------------------------------------------------------------

TClass TLabel::StaticClass()
{
    // Built on the first call and kept, so the pointer can be stored and compared. FocusControl is
    // a Reference, which the template loader sets last, so a label may come before the edit it
    // names.
    static const TClassInfo info = TPublished<TLabel, TControl>("TLabel")
                                       .String("Caption", &TLabel::GetCaption, &TLabel::SetCaption)
                                       .Boolean("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize)
                                       .Reference("FocusControl", &TLabel::GetFocusControl, &TLabel::SetFocusControl);
    return &info;
}

TLabel::TLabel(TComponent* owner) : TControl(owner)
{
    SetParentColor(true);
    SetBounds(0, 0, 65, 13);
}

void TLabel::SetAutoSize(bool value)
{
    if (value == autoSize_)
        return;
    autoSize_ = value;
    if (autoSize_)
        AdjustSize();
    else
        TControl::SetBounds(GetLeft(), GetTop(), designWidth_, designHeight_);
}

void TLabel::SetFocusControl(TWinControl* control)
{
    if (control == focusControl_)
        return;
    if (focusControl_)
        focusControl_->RemoveFreeNotification(this);
    focusControl_ = control;
    if (focusControl_)
        focusControl_->FreeNotification(this); // forgotten when it is freed
    NameFocusControl();
}

void TLabel::NameFocusControl()
{
    if (focusControl_)
        focusControl_->SetAccessibleName(CaptionWords(GetCaption()));
}

void TLabel::Notification(TComponent* component, TOperation operation)
{
    TControl::Notification(component, operation);
    if (operation == opRemove && component == focusControl_)
        focusControl_ = nullptr;
}

void TLabel::SetBounds(int left, int top, int width, int height)
{
    // The requested size is recorded before it grows, so a shorter text can shrink the label
    // again, but not below the design: with a width of 65, a text of 90 gives 90 and a text of 40
    // gives 65.
    designWidth_ = width;
    designHeight_ = height;
    if (autoSize_ && Native()) {
        TWSSize text = NativeAs<TWSLabel>()->TextSize();
        width = std::max(width, text.width);
        height = std::max(height, text.height);
    }
    TControl::SetBounds(left, top, width, height);
}

void TLabel::ChangeScale(int multiplier, int divider)
{
    // The width grown to the text (in the parent's font, maybe scaled already) is no design.
    int width = ScaleValue(designWidth_, multiplier, divider), height = ScaleValue(designHeight_, multiplier, divider);
    // Any SetBounds made during the base call would overwrite the design fields, so the scaled
    // design is worked out above and set again below. Doubling a design of 60 that had grown to 90
    // gives a design of 120, not 180.
    TControl::ChangeScale(multiplier, divider);
    SetBounds(GetLeft(), GetTop(), width, height);
}

void TLabel::AdjustSize()
{
    if (!autoSize_ || !Native())
        return;
    TWSSize text = NativeAs<TWSLabel>()->TextSize();
    // Calls the base SetBounds, since the label's own would record the grown size as the design.
    TControl::SetBounds(GetLeft(), GetTop(), std::max(designWidth_, text.width), std::max(designHeight_, text.height));
}

bool TLabel::DialogKey(const TWSKey& key, bool, bool perform)
{
    if (!AltOnly(key) || !focusControl_ || !GetEnabled() || !IsAccel(key.key, GetCaption()) ||
        !focusControl_->CanFocus())
        return false;
    if (perform)
        if (TCustomForm* form = GetParentForm(focusControl_))
            form->FocusControl(focusControl_, TWSFocusReason::Accelerator);
    return true;
}

std::unique_ptr<TWSControl> TLabel::CreateNative(TWSControl* parent) { return WSStdCtrls().CreateLabel(parent, *this); }

void TLabel::InitNative()
{
    TControl::InitNative();
    AdjustSize();
}

void TLabel::TextChanged()
{
    TControl::TextChanged();
    AdjustSize();
    NameFocusControl();
}

void TLabel::FontChanged()
{
    TControl::FontChanged();
    AdjustSize();
}

// ---- buttons -------------------------------------------------------------------

TClass TButton::StaticClass()
{
    static const TClassInfo info = TPublished<TButton, TWinControl>("TButton")
                                       .String("Caption", &TButton::GetCaption, &TButton::SetCaption)
                                       .Boolean("Default", &TButton::GetDefault, &TButton::SetDefault)
                                       .Boolean("Cancel", &TButton::GetCancel, &TButton::SetCancel)
                                       .Integer("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult);
    return &info;
}

TButton::TButton(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
    SetColor(clBtnFace);
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool value)
{
    default_ = value;
    const TCustomForm* form = GetParentForm(this);
    const TWinControl* focused = form ? form->GetActiveControl() : nullptr;
    // While a button has the focus it keeps the default look, so only the flag is stored;
    // FocusChanged applies default_ once the focus goes to something else.
    if (!dynamic_cast<const TButton*>(focused))
        SetActive(value);
}

void TButton::FocusChanged(TWinControl* focused)
{
    // With a button focused, just that one is active; with an edit or nothing focused, the look
    // falls back to default_.
    SetActive(dynamic_cast<TButton*>(focused) ? focused == this : default_);
}

void TButton::SetActive(bool active)
{
    active_ = active;
    if (Native())
        NativeAs<TWSButton>()->SetDefault(active);
}

void TButton::Click()
{
    // Zero leaves the form's result alone. The result is set before the base Click, so a handler
    // run from there finds it in place and can still change it.
    if (modalResult_ != 0)
        if (TCustomForm* form = GetParentForm(this))
            form->SetModalResult(modalResult_);
    TWinControl::Click();
}

bool TButton::DialogKey(const TWSKey& key, bool focused, bool perform)
{
    bool mine = false;
    if (NoModifiers(key) && key.key == vkReturn)
        mine = focused || default_;
    else if (NoModifiers(key) && key.key == vkEscape)
        mine = cancel_;
    else if (AltOnly(key))
        mine = IsAccel(key.key, GetCaption());
    if (!mine || !CanFocus())
        return false;
    if (perform)
        SafeDispatch(this, [this] { Click(); });
    return true;
}

std::unique_ptr<TWSControl> TButton::CreateNative(TWSControl* parent)
{
    return WSStdCtrls().CreateButton(parent, *this);
}

void TButton::InitNative()
{
    TWinControl::InitNative();
    // SetActive may have run before there was a native, when it could only store the state.
    NativeAs<TWSButton>()->SetDefault(active_);
}

void TButton::WSClicked()
{
    SafeDispatch(this, [this] { Click(); });
}

// ---- edits ---------------------------------------------------------------------

TClass TEdit::StaticClass()
{
    static const TClassInfo info = TPublished<TEdit, TWinControl>("TEdit")
                                       .String("Text", &TEdit::GetText, &TEdit::SetText)
                                       .Boolean("ReadOnly", &TEdit::GetReadOnly, &TEdit::SetReadOnly)
                                       .Event("OnChange", &TEdit::OnChange);
    return &info;
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner)
{
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

void TEdit::SetReadOnly(bool value)
{
    readOnly_ = value;
    if (Native())
        NativeAs<TWSEdit>()->SetReadOnly(value);
}

void TEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

std::unique_ptr<TWSControl> TEdit::CreateNative(TWSControl* parent) { return WSStdCtrls().CreateEdit(parent, *this); }

void TEdit::InitNative()
{
    TWinControl::InitNative();
    NativeAs<TWSEdit>()->SetReadOnly(readOnly_);
}

void TEdit::TextChanged()
{
    if (!fromNative_) // the native already shows what the user typed
        TWinControl::TextChanged();
    // Text set while loading changes silently, so a template's Text does not fire OnChange.
    if (!ComponentState().Contains(csLoading))
        SafeDispatch(this, [this] { Change(); });
}

void TEdit::EnteredByKeyboard()
{
    if (Native())
        NativeAs<TWSEdit>()->SelectAll();
}

// The native does not show the path yet, so fromNative_ stays false and the base TextChanged runs.
void TEdit::WSFileDropped(const std::string& path)
{
    if (!readOnly_)
        SetText(path); // one change, as if typed
}

void TEdit::WSTextEdited(const std::string& text)
{
    fromNative_ = true;
    SetText(text);
    fromNative_ = false;
}
