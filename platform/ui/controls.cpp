/*
 * Implements visual controls that keep their own state and mirror it to a native widget once one
 * exists. Setters store the value first and pass it on only if native_ is set; InitNative later
 * sends the whole state to a new native, so properties can be set before any window is made.
 * TWinControl adds children and pushes font, colour, visibility, size and scale down to them. Each
 * parent also keeps a tab list, whose changes are reported to the enclosing form. Size changes
 * meet in ApplyBounds, which applies the constraints before anything is stored.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/dispatch.h"
#include "platform/ui/forms.h"

// The key must be an upper-case code, as the caption's letter is raised before the comparison.
// Only the first single "&" counts: "Save && E&xit" skips the pair and answers to 'X'. An "&" at
// the very end marks nothing.
bool IsAccel(int key, const std::string& caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] == '&') { // "&&" is an ampersand
            ++i;
            continue;
        }
        return std::toupper(static_cast<unsigned char>(caption[i + 1])) == key;
    }
    return false;
}

int ScaleValue(int value, int multiplier, int divider)
{
    if (divider == 0)
        return value;
    // Widened so that the product of two ints cannot overflow before the division.
    long long product = static_cast<long long>(value) * multiplier;
    // Half the divider is added to the magnitude, so halves round away from zero. For -5 * 3 / 2
    // the product is -15, the magnitude 15 + 1 = 16, the quotient 8 and the result -8.
    long long half = (divider < 0 ? -divider : divider) / 2;
    bool negative = (product < 0) != (divider < 0);
    long long magnitude = (product < 0 ? -product : product) + half;
    long long quotient = magnitude / (divider < 0 ? -divider : divider);
    return static_cast<int>(negative ? -quotient : quotient);
}

int ScaleFontHeight(int height, int toPixelsPerInch, int fromPixelsPerInch)
{
    if (fromPixelsPerInch <= 0 || toPixelsPerInch <= 0)
        return height;
    // Goes through whole points, so the result matches a font of that point size at the new
    // resolution. Height -11 from 96 to 144 gives 8 points, then 16 pixels, so -16; scaling
    // directly would give -17. The sign is set aside here and restored at the end.
    int points = ScaleValue(height < 0 ? -height : height, 72, fromPixelsPerInch);
    int pixels = ScaleValue(points, toPixelsPerInch, 72);
    return height < 0 ? -pixels : pixels;
}

// ---- size constraints ----------------------------------------------------------

TClass TSizeConstraints::StaticClass()
{
    static const TClassInfo info =
        TPublished<TSizeConstraints, TPersistent>("TSizeConstraints")
            .Integer("MaxHeight", &TSizeConstraints::GetMaxHeight, &TSizeConstraints::SetMaxHeight)
            .Integer("MaxWidth", &TSizeConstraints::GetMaxWidth, &TSizeConstraints::SetMaxWidth)
            .Integer("MinHeight", &TSizeConstraints::GetMinHeight, &TSizeConstraints::SetMinHeight)
            .Integer("MinWidth", &TSizeConstraints::GetMinWidth, &TSizeConstraints::SetMinWidth);
    return &info;
}

void TSizeConstraints::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TSizeConstraints*>(source);
    if (!other) {
        // Null or a source of another class ends in the base method, which throws.
        TPersistent::Assign(source);
        return;
    }
    // The fields are copied directly instead of through the setters, so OnChange fires once, when
    // all four limits are in place.
    maxHeight_ = other->maxHeight_;
    maxWidth_ = other->maxWidth_;
    minHeight_ = other->minHeight_;
    minWidth_ = other->minWidth_;
    if (OnChange)
        OnChange(this);
}

void TSizeConstraints::Update(int& field, int value)
{
    // Negative limits become 0, which Constrain treats as no limit.
    value = std::max(value, 0);
    if (field == value)
        return;
    field = value;
    if (OnChange)
        OnChange(this);
}

void TSizeConstraints::SetMaxHeight(int value) { Update(maxHeight_, value); }
void TSizeConstraints::SetMaxWidth(int value) { Update(maxWidth_, value); }
void TSizeConstraints::SetMinHeight(int value) { Update(minHeight_, value); }
void TSizeConstraints::SetMinWidth(int value) { Update(minWidth_, value); }

void TSizeConstraints::ChangeScale(int multiplier, int divider)
{
    // Leaves OnChange alone: the owning control scales its bounds next and applies the new limits
    // then. A limit of 0 stays 0.
    for (int* field : {&maxHeight_, &maxWidth_, &minHeight_, &minWidth_})
        *field = ScaleValue(*field, multiplier, divider);
}

void TSizeConstraints::Constrain(int& width, int& height) const
{
    if (maxWidth_ > 0)
        width = std::min(width, maxWidth_);
    // The minimum is applied last and so wins over a smaller maximum: with a maximum of 100 and a
    // minimum of 150, a width of 120 becomes 100 and then 150.
    width = std::max(width, minWidth_);
    if (maxHeight_ > 0)
        height = std::min(height, maxHeight_);
    height = std::max(height, minHeight_);
}

// ---- controls ------------------------------------------------------------------

TClass TControl::StaticClass()
{
    static const TClassInfo info = TPublished<TControl, TComponent>("TControl")
                                       .Integer("Left", &TControl::GetLeft, &TControl::SetLeft)
                                       .Integer("Top", &TControl::GetTop, &TControl::SetTop)
                                       .Integer("Width", &TControl::GetWidth, &TControl::SetWidth)
                                       .Integer("Height", &TControl::GetHeight, &TControl::SetHeight)
                                       .Set("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, TAnchorKindType)
                                       .Object("Constraints", &TControl::GetConstraints)
                                       .Boolean("Enabled", &TControl::GetEnabled, &TControl::SetEnabled)
                                       .Boolean("Visible", &TControl::GetVisible, &TControl::SetVisible)
                                       .Integer("Color", &TControl::GetColor, &TControl::SetColor, ColorIdents)
                                       .Boolean("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor)
                                       .Object("Font", &TControl::GetFont)
                                       .Boolean("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont)
                                       .String("Hint", &TControl::GetHint, &TControl::SetHint)
                                       .String("HelpKeyword", &TControl::GetHelpKeyword, &TControl::SetHelpKeyword)
                                       .Integer("HelpContext", &TControl::GetHelpContext, &TControl::SetHelpContext)
                                       .String("ImeName", &TControl::GetImeName, &TControl::SetImeName)
                                       .Event("OnClick", &TControl::OnClick)
                                       .Event("OnResize", &TControl::OnResize);
    return &info;
}

TControl::TControl(TComponent* owner)
    : TComponent(owner), constraints_(std::make_unique<TSizeConstraints>()), font_(std::make_unique<TFont>())
{
    font_->OnChange = [this](TObject*) { FontChanged(); };
    // Setting the present bounds again makes them obey the new limits at once.
    constraints_->OnChange = [this](TObject*) { SetBounds(left_, top_, width_, height_); };
}

TControl::~TControl()
{
    // Marks the control first, so that RemoveControl does not update the showing state of an
    // object that is partly gone.
    Destroying();
    if (parent_)
        parent_->RemoveControl(this);
    // Needed for a control without a parent; otherwise RemoveControl has already released the
    // native.
    native_.reset();
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    // The whole chain is checked before the old parent lets go, so a refused move changes nothing.
    // A loop of parents would keep every walk up the tree from ending.
    for (TControl* p = parent; p; p = p->parent_)
        if (p == this)
            throw EInvalidOperation("A control cannot be placed inside itself");
    if (parent_)
        parent_->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

void TControl::SetParentComponent(TComponent* parent)
{
    // A parent that is not a windowed control, or null, is ignored.
    if (auto* container = dynamic_cast<TWinControl*>(parent))
        SetParent(container);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    ApplyBounds(left, top, width, height);
    // Bounds set explicitly define new distances to the parent's edges. AnchorToParent calls
    // ApplyBounds instead, to leave those distances as they are.
    UpdateAnchorRules();
}

void TControl::ApplyBounds(int left, int top, int width, int height)
{
    // Constrained before the comparison, so a request that the limits bring back to the present
    // size does nothing.
    constraints_->Constrain(width, height);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (native_)
        native_->SetBounds({left, top, width, height});
    // Comes last, so children and OnResize handlers see the new bounds in the fields and in the
    // native. A mere move does not get here.
    if (resized)
        BoundsResized();
}

void TControl::ChangeScale(int multiplier, int divider)
{
    constraints_->ChangeScale(multiplier, divider);
    // A window's place is on the screen, which the form decides; a control's in its parent.
    // Taken before the font changes, which may resize a control that fits its text.
    int left = parent_ ? ScaleValue(left_, multiplier, divider) : left_;
    int top = parent_ ? ScaleValue(top_, multiplier, divider) : top_;
    int width = ScaleValue(width_, multiplier, divider), height = ScaleValue(height_, multiplier, divider);
    // A control that uses its parent's font receives the scaled font from the parent; scaling it
    // here as well would do it twice.
    if (!parentFont_ || !parent_)
        font_->SetHeight(ScaleFontHeight(font_->GetHeight(), multiplier, divider));
    SetBounds(left, top, width, height);
}

void TControl::BoundsResized()
{
    SafeDispatch(this, [this] { Resize(); });
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::SetAnchors(TAnchors anchors)
{
    anchors_ = anchors;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules()
{
    if (!parent_)
        return;
    // Keeps the gaps to the right and bottom edges: in a client width of 400, a control at 300
    // with width 80 has anchorRight_ 20.
    anchorRight_ = parent_->GetClientWidth() - (left_ + width_);
    anchorBottom_ = parent_->GetClientHeight() - (top_ + height_);
}

void TControl::AnchorToParent(int parentWidth, int parentHeight)
{
    int left = left_, top = top_, width = width_, height = height_;
    // With both sides anchored the control stretches, with only the right it moves. For left 300,
    // width 80 and gap 20, a parent widened to 500 gives width 180 in the first case and left 400
    // in the second. The vertical pair below works alike.
    if (anchors_.Contains(akRight)) {
        if (anchors_.Contains(akLeft))
            width = std::max(parentWidth - left - anchorRight_, 0);
        else
            left = parentWidth - width - anchorRight_;
    }
    if (anchors_.Contains(akBottom)) {
        if (anchors_.Contains(akTop))
            height = std::max(parentHeight - top - anchorBottom_, 0);
        else
            top = parentHeight - height - anchorBottom_;
    }
    // The gaps are not recorded again, so a control squeezed to zero or held by its limits returns
    // to its place when the parent grows.
    ApplyBounds(left, top, width, height);
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (native_)
        native_->SetEnabled(enabled);
}

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    if (native_)
        native_->SetVisible(visible);
    UpdateShowing();
}

// True only if the control and its whole chain of parents are visible; a window root has just its
// own flag to answer for.
void TControl::UpdateShowing() { showing_ = visible_ && (IsWindowRoot() || (parent_ && parent_->showing_)); }

void TControl::SetColor(TColor color)
{
    if (color == color_)
        return;
    // A colour of its own ends the tie to the parent, so later parent changes pass this control
    // by.
    parentColor_ = false;
    ApplyColor(color);
}

void TControl::SetParentColor(bool value)
{
    if (value == parentColor_)
        return;
    parentColor_ = value;
    // Turning the flag on takes the parent's colour at once; turning it off keeps the present one.
    InheritColor();
}

void TControl::InheritColor()
{
    if (parentColor_ && parent_)
        ApplyColor(parent_->color_);
}

void TControl::ApplyColor(TColor color)
{
    // Leaves parentColor_ alone, which lets inherited colours use the same path. An unchanged
    // colour stops here and is not passed further down.
    if (color == color_)
        return;
    color_ = color;
    ColorChanged();
}

void TControl::ColorChanged()
{
    if (native_)
        native_->SetColor(color_);
}

void TControl::SetParentFont(bool value)
{
    if (value == parentFont_)
        return;
    parentFont_ = value;
    InheritFont();
}

void TControl::InheritFont()
{
    if (!parentFont_ || !parent_)
        return;
    // Tells FontChanged that the change comes from the parent; without the flag the copy would
    // count as a font of its own and clear parentFont_.
    inheritingFont_ = true;
    font_->Assign(parent_->font_.get());
    inheritingFont_ = false;
}

void TControl::FontChanged()
{
    if (!inheritingFont_)
        parentFont_ = false; // a font of its own
    if (native_)
        native_->SetFont(font_->Value());
}

void TControl::SetText(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    TextChanged();
}

void TControl::TextChanged()
{
    if (native_)
        native_->SetText(text_);
}

void TControl::SetAccessibleName(const std::string& name)
{
    accessibleName_ = name;
    if (native_)
        native_->SetAccessibleName(name);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

bool TControl::DialogKey(const TWSKey&, bool, bool) { return false; }

TWSControl* TControl::GetHandle()
{
    HandleNeeded();
    return native_.get();
}

void TControl::HandleNeeded()
{
    if (native_)
        return;
    if (parent_)
        parent_->HandleNeeded(); // makes the natives of all its children
    else if (!IsWindowRoot())
        throw EInvalidOperation("Control '" + GetName() + "' has no parent window");
    // Still missing when the parent had its native already and so made none for its children in
    // the call above.
    if (!native_)
        CreateHandle();
}

void TControl::CreateHandle()
{
    // The native is stored before InitNative runs, since that writes the state through native_.
    native_ = CreateNative(parent_ ? parent_->native_.get() : nullptr);
    InitNative();
}

void TControl::InitNative()
{
    native_->SetFont(font_->Value());
    native_->SetColor(color_);
    native_->SetEnabled(enabled_);
    native_->SetBounds({left_, top_, width_, height_});
    native_->SetText(text_);
    native_->SetAccessibleName(accessibleName_);
    // Sent last, so the native has its font, text and bounds before it can appear.
    native_->SetVisible(visible_);
}

void TControl::DestroyHandle() { native_.reset(); }

// ---- windowed controls -----------------------------------------------------------

TClass TWinControl::StaticClass()
{
    static const TClassInfo info = TPublished<TWinControl, TControl>("TWinControl")
                                       .Integer("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder)
                                       .Boolean("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop)
                                       .Event("OnEnter", &TWinControl::OnEnter)
                                       .Event("OnExit", &TWinControl::OnExit);
    return &info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    Destroying();
    // Owned children refer to this control as their parent: they go while it is whole.
    DestroyComponents();
    // What remains is placed here but owned elsewhere: it is only detached and lives on. Each
    // SetParent removes one entry from controls_, which ends the loop.
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
    // Detached while this is still a TWinControl; the base destructor then finds no parent.
    if (GetParent())
        GetParent()->RemoveControl(this);
    DestroyHandle();
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    // A control counts as containing itself; null gives false.
    for (const TControl* c = control; c; c = c->parent_)
        if (c == this)
            return true;
    return false;
}

void TWinControl::InsertControl(TControl* control)
{
    controls_.push_back(control);
    // Set before the steps below, which read font, colour and client size through parent_.
    control->parent_ = this;
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        // A new control goes to the end of the tab order.
        windowed->tabOrder_ = static_cast<int>(tabList_.size());
        tabList_.push_back(windowed);
    }
    control->InheritFont();
    control->InheritColor();
    control->UpdateAnchorRules();
    // Font and colour are inherited by now, so the native starts with its final values. Without a
    // native here, the child waits until this control gets one.
    if (native_)
        control->CreateHandle();
    control->UpdateShowing();
    TabChainChanged();
}

void TWinControl::RemoveControl(TControl* control)
{
    // The form is told first, while the control is still linked to its parent and the lists are
    // whole.
    if (TCustomForm* form = GetParentForm(this))
        form->ControlRemoved(control);
    std::erase(controls_, control);
    // Compared as TControl: control may be partly destroyed already.
    std::erase_if(tabList_, [control](TWinControl* w) { return static_cast<TControl*>(w) == control; });
    RenumberTabList();
    control->parent_ = nullptr;
    // The control's native was made inside this one's, so it cannot stay; it is made anew under
    // the next parent.
    control->DestroyHandle();
    if (!control->ComponentState().Contains(csDestroying))
        control->UpdateShowing();
    TabChainChanged();
}

void TWinControl::RenumberTabList()
{
    // Outside loading, tabOrder_ is kept equal to the position in the list.
    for (std::size_t i = 0; i < tabList_.size(); ++i)
        tabList_[i]->tabOrder_ = static_cast<int>(i);
}

int TWinControl::GetTabOrder() const { return tabOrder_; }

void TWinControl::SetTabOrder(int order)
{
    TWinControl* parent = GetParent();
    // While a template loads, siblings may still be missing, so a position could not be settled
    // yet and the wanted number is kept unchanged.
    if (!parent || ComponentState().Contains(csLoading) || parent->ComponentState().Contains(csLoading)) {
        tabOrder_ = order; // sorted out in the parent's Loaded
        return;
    }
    auto& list = parent->tabList_;
    std::erase(list, this);
    // The range is that of the list without this control: among three controls, order 10 becomes
    // 2, the last place, and -1 becomes 0.
    int index = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    parent->RenumberTabList();
    TabChainChanged();
}

void TWinControl::SetTabStop(bool tabStop)
{
    if (tabStop == tabStop_)
        return;
    tabStop_ = tabStop;
    if (native_)
        native_->SetTabStop(tabStop);
    TabChainChanged();
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // A stable sort, so controls with equal numbers keep the order in which they were inserted.
    std::stable_sort(tabList_.begin(), tabList_.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->tabOrder_ < b->tabOrder_; });
    RenumberTabList();
    TabChainChanged();
}

void TWinControl::TabChainChanged()
{
    if (TCustomForm* form = GetParentForm(this))
        form->UpdateTabChain();
}

bool TWinControl::CanFocus() const
{
    const TControl* c = this;
    // The loop checks this control and its parents below the topmost one. That one must be a form,
    // visible and enabled itself, so a control outside any form cannot take the focus.
    for (; c->parent_; c = c->parent_)
        if (!c->visible_ || !c->enabled_)
            return false;
    const auto* form = dynamic_cast<const TCustomForm*>(c);
    return form && form->visible_ && form->enabled_;
}

bool TWinControl::Focused() const { return native_ && native_->Focused(); }

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    // The call fails loudly instead of doing nothing, so callers that are unsure should ask
    // CanFocus first.
    if (!form || !CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    form->FocusControl(this);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::WSFocusIn()
{
    // The native reports that it got the focus, and the form keeps track of which control has it.
    if (TCustomForm* form = GetParentForm(this))
        form->FocusControlChanged(this);
}

std::unique_ptr<TWSControl> TWinControl::CreateNative(TWSControl* parent)
{
    return WSControls().CreateContainer(parent, *this);
}

void TWinControl::InitNative()
{
    TControl::InitNative();
    native_->SetTabStop(tabStop_);
}

void TWinControl::CreateHandle()
{
    // Its own native comes first, because the children's natives are created inside it.
    TControl::CreateHandle();
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (!controls_[i]->native_)
            controls_[i]->CreateHandle();
}

void TWinControl::DestroyHandle()
{
    for (TControl* c : controls_)
        c->DestroyHandle();
    TControl::DestroyHandle();
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    // Children with a font of their own ignore this. The others change theirs, which brings
    // windowed ones back to this method and so carries the font down the tree.
    for (std::size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->InheritFont();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (std::size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->InheritColor();
}

void TWinControl::UpdateShowing()
{
    bool was = showing_;
    TControl::UpdateShowing();
    // An unchanged state ends the walk, as nothing below depends on anything else here.
    if (showing_ == was)
        return;
    for (std::size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->UpdateShowing();
    // Told after the children, so ShowingChanged finds the whole subtree up to date.
    if (!ComponentState().Contains(csDestroying))
        ShowingChanged();
}

void TWinControl::BoundsResized()
{
    // While scaling, each child scales its own bounds; anchoring it to the resized parent as well
    // would move it twice.
    if (!scaling_)
        for (std::size_t i = 0; i < controls_.size(); ++i)
            controls_[i]->AnchorToParent(GetClientWidth(), GetClientHeight());
    TControl::BoundsResized();
}

void TWinControl::ChangeScale(int multiplier, int divider)
{
    if (multiplier == divider)
        return;
    // Set for the whole pass over the children and cleared on an exception too, since anchoring
    // would otherwise stay off for good.
    scaling_ = true;
    try {
        TControl::ChangeScale(multiplier, divider);
        for (std::size_t i = 0; i < controls_.size(); ++i)
            controls_[i]->ChangeScale(multiplier, divider);
    } catch (...) {
        scaling_ = false;
        throw;
    }
    scaling_ = false;
    // Recorded again once all sizes are final, so that later resizes keep the scaled gaps.
    for (std::size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->UpdateAnchorRules();
}
