// The window at another screen resolution: the templates are meant at 96 pixels per inch,
// and a form made for a screen of more is scaled as a whole (positions, sizes, size
// limits) by the ratio, rounded half away from zero, and fonts by the points they stand for.
#include "tests/app/apptest.h"

namespace {

struct TPlaced {
    const char* name;
    TWSRect bounds; // at 144 pixels per inch
};

} // namespace

void ExpectScaledTo144(TForm1* form)
{
    EXPECT_EQ(form->GetPixelsPerInch(), 144);
    EXPECT_EQ(std::pair(form->GetClientWidth(), form->GetClientHeight()), std::pair(794, 207));
    EXPECT_EQ(form->GetFont()->GetHeight(), -16);
    const TPlaced placed[] = {
        {"pbProcess", {272, 150, 113, 38}},
        {"pbClose", {410, 150, 113, 38}},
        {"feInput", {168, 54, 608, 32}},
        {"feOutput", {168, 96, 608, 32}},
    };
    for (const TPlaced& p : placed) {
        SCOPED_TRACE(p.name);
        auto* control = dynamic_cast<TControl*>(form->FindComponent(p.name));
        ASSERT_NE(control, nullptr);
        const TWSRect layer{control->GetLeft(), control->GetTop(), control->GetWidth(), control->GetHeight()};
        EXPECT_EQ(layer, p.bounds);
        EXPECT_EQ(NativeBounds(control), p.bounds);
        EXPECT_EQ(control->GetFont()->GetHeight(), -16) << "the form's font, scaled once";
    }
    for (TQMXFilenameEdit* field : {form->feInput, form->feOutput}) {
        SCOPED_TRACE(field->GetName());
        // The edit and its square button keep their places in the field, the gap between them scaled.
        EXPECT_EQ(NativeBounds(field->edFilename), (TWSRect{0, 0, 569, 32}));
        EXPECT_EQ(NativeBounds(field->pbBrowse), (TWSRect{576, 0, 32, 32}));
        EXPECT_EQ(field->GetConstraints()->GetMinHeight(), 32);
        EXPECT_EQ(field->GetConstraints()->GetMaxHeight(), 32);
    }
    const std::pair<const char*, int> labels[] = {{"Label1", 110}, {"Label2", 755}, {"Label3", 122}};
    for (const auto& [name, width] : labels) {
        SCOPED_TRACE(name);
        auto* label = dynamic_cast<TLabel*>(form->FindComponent(name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLeft(), 18);
        // The designed width scaled once, which the text grows only as it does at 96.
        EXPECT_GE(label->GetWidth(), width);
        EXPECT_LE(label->GetWidth(), width + LabelWidthSlack(width));
        EXPECT_GE(NativeBounds(label).width, NativeTextExtent(label).width) << "the text is clipped";
        EXPECT_EQ(NativeFont(label).Pixels, PixelsDrawnForHeight11("Tahoma") * 16 / 11);
    }
}

namespace {

TEST(ScreenResolution, AWindowMadeAt96PixelsPerInchStaysAsDesigned)
{
    TOwned<TForm1> form(Create<TForm1>(nullptr));
    ShowActive(form.get());
    // Qt scales its own device-independent pixels; the test prefix of Wine has 96.
    EXPECT_EQ(form->GetPixelsPerInch(), 96);
    EXPECT_EQ(std::pair(form->GetClientWidth(), form->GetClientHeight()), std::pair(529, 138));
    EXPECT_EQ(form->GetFont()->GetHeight(), -11);
}

TEST(ScreenResolution, ScaledBy144To96EveryControlIsOneAndAHalfTimesAsLargeOnTheNatives)
{
    TOwned<TForm1> form(Create<TForm1>(nullptr));
    ShowActive(form.get());
    form->ChangeScale(144, 96);
    ExpectScaledTo144(form.get());
    // And back: the same window as before.
    form->ChangeScale(96, 144);
    EXPECT_EQ(std::pair(form->GetClientWidth(), form->GetClientHeight()), std::pair(529, 138));
    EXPECT_EQ(NativeBounds(form->feInput), (TWSRect{112, 36, 405, 21}));
    EXPECT_EQ(NativeBounds(form->feInput->pbBrowse), (TWSRect{384, 0, 21, 21}));
    EXPECT_EQ(form->GetFont()->GetHeight(), -11);
}

TEST(ScreenResolution, AFramePutIntoAScaledFormIsScaledToIt)
{
    TOwned<TForm1> form(Create<TForm1>(nullptr));
    form->ChangeScale(120, 96);
    TOwned<TQMXFilenameEdit> field(Create<TQMXFilenameEdit>(nullptr));
    field->SetBounds(8, 8, 200, 21);
    field->SetParent(form.get());
    EXPECT_EQ(field->PixelsPerInch(), 120);
    EXPECT_EQ(std::pair(field->GetLeft(), field->GetWidth()), std::pair(10, 250));
    EXPECT_EQ(field->GetHeight(), 26); // 21 * 1.25 = 26.25
    EXPECT_EQ(field->edFilename->GetHeight(), 26);
    field->SetParent(nullptr);
}

TEST(ScaleValue, RoundsHalfAwayFromZeroAsMulDivAndFontsByTheirWholePoints)
{
    struct Case {
        int value, multiplier, divider, expected;
    };
    const Case cases[] = {
        {529, 144, 96, 794}, {-11, 144, 96, -17}, {-11, 120, 96, -14}, {21, 144, 96, 32}, {75, 120, 96, 94},
        {5, 144, 96, 8},     {0, 144, 96, 0},     {7, 96, 96, 7},      {-3, 3, -2, 5},    {10, 1, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleValue(c.value, c.multiplier, c.divider), c.expected)
            << c.value << " * " << c.multiplier << " / " << c.divider;
    const Case fonts[] = {
        {-11, 144, 96, -16}, {-11, 120, 96, -13}, {-11, 192, 96, -21}, {-16, 96, 144, -11},
        {-13, 96, 120, -11}, {-21, 96, 192, -11}, {13, 144, 96, 20},   {8, 1, 0, 8},
    };
    for (const Case& c : fonts)
        EXPECT_EQ(ScaleFontHeight(c.value, c.multiplier, c.divider), c.expected)
            << c.value << " * " << c.multiplier << " / " << c.divider;
}

// A window scaled while shown keeps its controls' Tab order and the texts; the natives
// follow the scaling (checked above), and the window stays usable from the keyboard.
TEST_F(MainWindowTest, AfterScalingAltIThenTypingStillReplacesTheInputName)
{
    Form1->ChangeScale(144, 96);
    FocusOn(Form1->pbProcess);
    PressKey('I', {ssAlt});
    EXPECT_EQ(Focused(), Form1->feInput->edFilename);
    TypeText("new.po");
    EXPECT_EQ(Form1->feInput->GetFilename(), "new.po");
    Form1->ChangeScale(96, 144);
}

} // namespace
