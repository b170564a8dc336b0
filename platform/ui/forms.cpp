#include "platform/ui/forms.h"

#include "platform/ui/dispatch.h"
#include "platform/ui/templateloader.h"
#include "platform/ui/ws/wsforms.h"

#include <algorithm>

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
                                       .Enum("BorderStyle", &TForm::GetBorderStyle, &TForm::SetBorderStyle, TBorderStyleType)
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
    visible_ = false;
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm()
{
    Destroying();
    DestroyComponents(); // its controls refer to the form while they go
}

void TCustomForm::AfterConstruction()
{
    TWinControl::AfterConstruction();
    InitInheritedComponent(this, TCustomForm::StaticClass());
    DoCreate();
    if (visible_) { // the template asked for it: shown once created
        visible_ = false;
        SetVisible(true);
    }
}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        SafeDispatch(this, [this] { OnCreate(this); });
}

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
    borderStyle_ = style;
    if (Native())
        NativeAs<TWSWindow>()->SetBorderStyle(style);
}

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
    GetHandle();
    if (!placed_) {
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
    int left = std::max(area.Left, area.Left + (area.Width - frame.Width) / 2);
    int top = std::max(area.Top, area.Top + (area.Height - frame.Height) / 2);
    SetBounds(left, top, GetWidth(), GetHeight());
}

void TCustomForm::Close()
{
    Hide();
    if (Application && Application->GetMainForm() == this)
        Application->Terminate();
}

bool TCustomForm::CanFocus() const { return visible_ && GetEnabled(); }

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
    if (screen > 0 && pixelsPerInch_ > 0 && screen != pixelsPerInch_)
        ChangeScale(screen, pixelsPerInch_);
}

void TCustomForm::SetPixelsPerInch(int value)
{
    if (value > 0)
        pixelsPerInch_ = value;
}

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
        SetBounds(suggested.Left, suggested.Top, GetWidth(), GetHeight());
    });
}

void TCustomForm::CreateHandle()
{
    TWinControl::CreateHandle();
    UpdateTabChain();
}

void TCustomForm::WSBoundsChanged(const TWSRect& bounds)
{
    ApplyBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

void TCustomForm::WSCloseRequested()
{
    SafeDispatch(this, [this] { Close(); });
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
    pixelsPerInch_ = ScaleValue(pixelsPerInch_, multiplier, divider);
}
