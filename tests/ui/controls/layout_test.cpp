// Bounds: labels growing to fit their text, anchors, size constraints; fonts handed down
// to children and found by the toolkit; an edit's change event.
#include <gtest/gtest.h>

#include "platform/ui/stdctrls.h"
#include "tests/support/controltest.h"

namespace {

// The parent is passed as the owner too, so callers keep a plain pointer and do not delete the
// control. The parent is set before the bounds, which are relative to it.
template <class T> T* Child(TWinControl* parent, int left, int top, int width, int height)
{
    T* control = Create<T>(parent);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

// Returns the layer's own bounds in the type used for the native ones, so the two can be compared
// directly.
TWSRect Bounds(const TControl* c) { return {c->GetLeft(), c->GetTop(), c->GetWidth(), c->GetHeight()}; }

TEST(LayoutTest, LabelsKeepTheirBoundsAndGrowToFitTheirText)
{
    // The grows flag speaks of the width; the height is checked separately against the measured
    // text.
    struct Case {
        const char* caption;
        int width, height;
        bool grows;
    };
    const Case cases[] = {
        {"&Input filename:", 10, 5, true},
        {"Please enter the name of the translation file to convert", 60, 13, true},
        {"Short", 300, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TOwned<TForm> form(Create<TForm>(nullptr));
        form->SetBounds(0, 0, 600, 100);
        auto* label = Child<TLabel>(form.get(), 12, 40, c.width, c.height);
        label->SetCaption(c.caption);
        ShowActive(form.get());
        // Measured on the shown label, so the expected size follows the font in use instead of
        // fixed pixel counts.
        TWSSize needed = NativeTextExtent(label);
        EXPECT_EQ(label->GetLeft(), 12);
        EXPECT_EQ(label->GetTop(), 40);
        // A label grows but does not shrink: "Short" keeps its width of 300 although its text
        // needs less, while a width of 10 gives way to the measured one.
        EXPECT_EQ(label->GetWidth(), std::max(c.width, needed.width));
        EXPECT_EQ(label->GetHeight(), std::max(c.height, needed.height));
        EXPECT_EQ(label->GetWidth() > c.width, c.grows);
        EXPECT_EQ(NativeBounds(label), Bounds(label));

        label->SetCaption(std::string(c.caption) + " and more text after it");
        // Changes the text once the native exists, so growth must work after showing too. The
        // check is at least, since a wide label may have room to spare.
        EXPECT_GE(label->GetWidth(), NativeTextExtent(label).width);
    }
}

TEST(LayoutTest, AnchorsStretchOrMoveWithTheParent)
{
    struct Case {
        const char* name;
        TAnchors anchors;
        TWSRect expected; // after the parent grows from 200 x 100 to 300 x 150
    };
    // The edit starts at 10, 20 with size 100 x 21 in a 200 x 100 frame, which leaves 90 to its
    // right and 59 below. Anchored on both sides it keeps both margins: width 300 - 10 - 90 = 200,
    // height 150 - 20 - 59 = 71. Anchored on the far side alone it keeps its size and moves: left
    // 300 - 90 - 100 = 110, top 150 - 59 - 21 = 70.
    const Case cases[] = {
        {"left and top", {akLeft, akTop}, {10, 20, 100, 21}},
        {"left and right stretch", {akLeft, akTop, akRight}, {10, 20, 200, 21}},
        {"right moves", {akTop, akRight}, {110, 20, 100, 21}},
        {"top and bottom stretch", {akLeft, akTop, akBottom}, {10, 20, 100, 71}},
        {"bottom moves", {akLeft, akBottom}, {10, 70, 100, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOwned<TForm> form(Create<TForm>(nullptr));
        form->SetBounds(0, 0, 400, 300);
        auto* frame = Child<TFrame>(form.get(), 0, 0, 200, 100);
        auto* edit = Child<TEdit>(frame, 10, 20, 100, 21);
        edit->SetAnchors(c.anchors);
        frame->SetWidth(300);
        frame->SetHeight(150);
        // Checked before the form is shown, so the layer must do the anchoring without a native;
        // the native then has to take over the same bounds.
        EXPECT_EQ(Bounds(edit), c.expected);
        ShowActive(form.get());
        EXPECT_EQ(NativeBounds(edit), c.expected);
    }
}

TEST(LayoutTest, ConstraintsHoldTheSize)
{
    TOwned<TForm> form(Create<TForm>(nullptr));
    auto* frame = Child<TFrame>(form.get(), 0, 0, 100, 40);
    // An equal minimum and maximum pin the height at 21, and the frame starts at 40, so setting
    // them must already shrink it. The width has no limits and stays free.
    frame->GetConstraints()->SetMinHeight(21);
    frame->GetConstraints()->SetMaxHeight(21);
    EXPECT_EQ(frame->GetHeight(), 21); // applied at once
    // One height below the limits, one equal to them and one above.
    for (int asked : {5, 21, 50}) {
        frame->SetHeight(asked);
        EXPECT_EQ(frame->GetHeight(), 21) << asked;
    }
    frame->SetWidth(250);
    EXPECT_EQ(frame->GetWidth(), 250);
}

TEST(LayoutTest, ChildrenTakeTheFormsFontUnlessTheyHaveTheirOwn)
{
    TOwned<TForm> form(Create<TForm>(nullptr));
    auto* inherits = Child<TLabel>(form.get(), 0, 0, 50, 13);
    auto* own = Child<TButton>(form.get(), 0, 20, 75, 25);
    // Naming a font of its own is what cuts the button off from the form's font.
    own->GetFont()->SetName("Courier");
    EXPECT_FALSE(own->GetParentFont());

    // The second family is set on a form that is already shown, so the change must also reach
    // existing natives.
    for (const char* family : {"Tahoma", "MS Sans Serif"}) {
        SCOPED_TRACE(family);
        form->GetFont()->SetName(family);
        form->GetFont()->SetHeight(-11);
        ShowActive(form.get());
        EXPECT_EQ(inherits->GetFont()->GetName(), family);
        EXPECT_EQ(own->GetFont()->GetName(), "Courier");
        // The bundled fonts are known to the toolkit, so it draws with them and not a stand-in.
        TDrawnFont drawn = NativeFont(inherits);
        EXPECT_EQ(drawn.Family, family);
        EXPECT_EQ(drawn.Pixels, PixelsDrawnForHeight11(family));
    }
}

TEST(LayoutTest, EditChangeFiresForNewTextOnly)
{
    TOwned<TForm> form(Create<TForm>(nullptr));
    auto* edit = Child<TEdit>(form.get(), 0, 0, 121, 21);
    std::vector<std::string> changes;
    edit->OnChange = [&](TObject* sender) { changes.push_back(static_cast<TEdit*>(sender)->GetText()); };

    edit->SetText("default.po");
    // Setting the same text again must not fire, which leaves one entry for the two calls.
    edit->SetText("default.po");
    EXPECT_EQ(changes, std::vector<std::string>{"default.po"});

    ShowActive(form.get());
    EXPECT_EQ(NativeText(edit), "default.po");
    edit->SetFocus();
    // Drops the entry made by SetText, so what follows comes from typing alone.
    changes.clear();
    TypeText("x");
    EXPECT_EQ(changes, std::vector<std::string>{"default.pox"});
    EXPECT_EQ(edit->GetText(), "default.pox");
}

} // namespace
