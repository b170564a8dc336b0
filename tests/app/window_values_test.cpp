// The window as it comes up: the values the two templates give it, read through the
// published properties and off the natives, every text exactly as the template has it.
#include <sstream>

#include "platform/ui/application.h"
#include "platform/ui/graphics.h"
#include "platform/ui/ws/wsforms.h"
#include "tests/app/apptest.h"

namespace {

// The percent signs are part of the text itself. With no ampersand in it, the same string serves
// as the expected Caption and as the text expected on the label.
const std::string kInstruction =
    "Please enter the name of the translation file to convert from %s, %d style parameters to %1, %2 style:";

// Turns a property's value into text for a failure message. The visitor picks the branch by the
// type the variant holds: a set prints its members with a space after each, a component prints its
// name, and any other object, or a null pointer, prints "(object)". A bool prints as 1 or 0.
std::string Describe(const TPropValue& value)
{
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The visitor is instantiated for every type the variant can hold, so the choice has
            // to be made at compile time: the final branch would not compile for an empty value or
            // a vector, which have no stream output.
            if constexpr (std::is_same_v<V, std::monostate>)
                out << "(nothing)";
            else if constexpr (std::is_same_v<V, std::vector<std::string>>)
                for (const std::string& member : v)
                    out << member << ' ';
            else if constexpr (std::is_same_v<V, TObject*>)
                out << (dynamic_cast<TComponent*>(v) ? dynamic_cast<TComponent*>(v)->GetName() : "(object)");
            else
                out << v;
        },
        value);
    return out.str();
}

// Reads each property by its name, a dotted one such as "Font.Height" leading into an object the
// component owns. Two variants are equal only if they hold the same type as well as the same
// value, which is why the table spells out 529LL, std::string(...) and the cast colours. The event
// rows expect a plain true, so they do not tell which handler is attached.
TEST_F(MainWindowTest, PublishedValuesAreTheTemplatesEffectiveOnes)
{
    struct Row {
        const char* component; // "" for the form
        const char* property;
        TPropValue expected;
    };
    // Held as components so that the casts in the table give TObject pointers, the type the
    // variant compares; FocusControl is then checked by identity, not by name.
    TComponent* feInput = Form1->feInput;
    TComponent* feOutput = Form1->feOutput;
    const Row rows[] = {
        {"", "ClientWidth", 529LL},
        {"", "ClientHeight", 138LL},
        {"", "BorderStyle", std::string("bsDialog")},
        {"", "Position", std::string("poScreenCenter")},
        {"", "Caption", std::string("Ordinex")},
        {"", "Color", static_cast<long long>(clBtnFace)},
        {"", "Font.Name", std::string("Tahoma")},
        {"", "Font.Height", -11LL},
        {"", "Font.Color", static_cast<long long>(clWindowText)},
        {"", "Font.Charset", static_cast<long long>(DEFAULT_CHARSET)},
        {"", "Font.Style", std::vector<std::string>{}},
        {"", "OnShow", true},
        {"Label1", "Caption", std::string("&Input filename:")},
        {"Label1", "FocusControl", static_cast<TObject*>(feInput)},
        {"Label2", "Caption", kInstruction},
        {"Label3", "Caption", std::string("&Output filename:")},
        {"Label3", "FocusControl", static_cast<TObject*>(feOutput)},
        {"pbProcess", "Caption", std::string("&Process")},
        {"pbProcess", "Default", true},
        {"pbProcess", "Cancel", false},
        {"pbProcess", "TabOrder", 1LL},
        {"pbProcess", "OnClick", true},
        {"pbClose", "Caption", std::string("Close")},
        {"pbClose", "Default", false},
        {"pbClose", "Cancel", true},
        {"pbClose", "TabOrder", 2LL},
        {"pbClose", "OnClick", true},
        {"feInput", "FilenameEditType", std::string("fetOpen")},
        {"feInput", "Filename", std::string("default.po")},
        {"feInput", "DefaultExt", std::string(".po")},
        {"feInput", "FilterIndex", 1LL},
        {"feInput", "Filter", std::string()},
        {"feInput", "TabStop", false},
        {"feInput", "TabOrder", 0LL},
        {"feInput", "Constraints.MinHeight", 21LL},
        {"feInput", "Constraints.MaxHeight", 21LL},
        {"feOutput", "FilenameEditType", std::string("fetSave")},
        {"feOutput", "Filename", std::string("output.po")},
        {"feOutput", "DefaultExt", std::string(".po")},
        {"feOutput", "FilterIndex", 1LL},
        {"feOutput", "Filter", std::string()},
        {"feOutput", "TabStop", false},
        {"feOutput", "TabOrder", 3LL},
        {"feOutput", "Constraints.MinHeight", 21LL},
        {"feOutput", "Constraints.MaxHeight", 21LL},
    };
    for (const Row& row : rows) {
        // An empty component name stands for the form itself. The ASSERT below ends the whole test
        // at a name that isn't found, as there would be nothing to read from, while a wrong value
        // only fails its own row.
        TComponent* component = *row.component ? Form1->FindComponent(row.component) : Form1;
        ASSERT_NE(component, nullptr) << row.component;
        TPropValue actual = GetPropValue(component, row.property);
        EXPECT_EQ(actual, row.expected) << row.component << '.' << row.property << " is " << Describe(actual)
                                        << ", not " << Describe(row.expected);
    }
}

// Checks two steps for each control: the layer's position and size against the template, then the
// native widget against the layer. The texts and fonts are read off the native, so a value that is
// right in the layer but never reached the widget fails here.
TEST_F(MainWindowTest, ControlsSitWhereTheTemplateSaysAndShowItsTexts)
{
    // Labels size themselves to their text: measured with this desktop's Tahoma rather
    // than the hinted Windows one the template was saved with, they may come out a little
    // wider (LabelWidthSlack), never narrower and never clipping their text.
    constexpr int kLabelSlack = -1;
    struct Row {
        const char* name;
        int left, top, width, height;
        std::string shown; // on the widget
        int slack;         // how much wider it may be; kLabelSlack: as a label may
    };
    // The labels are expected without their ampersand ("&Input filename:" shows as "Input
    // filename:"), while the button is expected to give "&Process" with it. The two fields show no
    // text of their own; their filenames are in the inner edits, checked after the loop.
    const Row rows[] = {
        {"Label1", 12, 40, 73, 13, "Input filename:", kLabelSlack},
        {"Label2", 12, 12, 503, 13, kInstruction, kLabelSlack},
        {"Label3", 12, 68, 81, 13, "Output filename:", kLabelSlack},
        {"pbProcess", 181, 100, 75, 25, "&Process", 0},
        {"pbClose", 273, 100, 75, 25, "Close", 0},
        {"feInput", 112, 36, 405, 21, "", 0},
        {"feOutput", 112, 64, 405, 21, "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* control = dynamic_cast<TControl*>(Form1->FindComponent(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetParent(), Form1);
        EXPECT_EQ(std::pair(control->GetLeft(), control->GetTop()), std::pair(row.left, row.top));
        EXPECT_EQ(control->GetHeight(), row.height);
        EXPECT_GE(control->GetWidth(), row.width);
        // Together with the check above this gives a range: a button with slack 0 must be exactly
        // 75 wide, while Label1 may be from 73 to 73 + LabelWidthSlack(73).
        EXPECT_LE(control->GetWidth(), row.width + (row.slack < 0 ? LabelWidthSlack(row.width) : row.slack));
        EXPECT_TRUE(NativeIsChildOf(control, Form1));
        // Compared with the layer's present size and not with the row's, because a label may have
        // grown past its designed width.
        EXPECT_EQ(NativeBounds(control),
                  (TWSRect{control->GetLeft(), control->GetTop(), control->GetWidth(), control->GetHeight()}));
        if (auto* label = dynamic_cast<TLabel*>(control)) {
            EXPECT_GE(NativeBounds(label).width, NativeTextExtent(label).width) << "the text is clipped";
        }
        EXPECT_TRUE(NativeVisible(control));
        EXPECT_EQ(NativeShownText(control), row.shown);
        TDrawnFont drawn = NativeFont(control);
        EXPECT_EQ(drawn.Family, "Tahoma");
        // The published Font.Height is -11; a negative height gives the size of the characters in
        // pixels, so 11 are drawn.
        EXPECT_EQ(drawn.Pixels, 11);
    }
    const std::pair<TQMXFilenameEdit*, const char*> fields[] = {{Form1->feInput, "default.po"},
                                                                {Form1->feOutput, "output.po"}};
    for (const auto& [field, name] : fields)
        EXPECT_EQ(NativeShownText(field->edFilename), name) << field->GetName();
    // Both buttons are asked, so that a window with two default buttons fails too.
    EXPECT_TRUE(NativeIsDefaultButton(Form1->pbProcess));
    EXPECT_FALSE(NativeIsDefaultButton(Form1->pbClose));
}

// Checks the native window's caption, client size, frame buttons and font, and then its place on
// the screen.
TEST_F(MainWindowTest, TheWindowIsAFixedDialogCentredOnTheScreenWithTheTitleAsCaption)
{
    EXPECT_EQ(NativeText(Form1), "Ordinex");
    const TWSRect shown = NativeBounds(Form1);
    EXPECT_EQ(std::pair(shown.width, shown.height), std::pair(529, 138));
    const TNativeFrame frame = NativeFrame(Form1);
    EXPECT_TRUE(frame.CloseBox);
    EXPECT_FALSE(frame.MinimizeBox);
    EXPECT_FALSE(frame.MaximizeBox);
    EXPECT_FALSE(frame.Resizable);
    TDrawnFont drawn = NativeFont(Form1);
    EXPECT_EQ(drawn.Family, "Tahoma");
    EXPECT_EQ(drawn.Pixels, 11);

    // Centred as a person sees it: the outer frame where the toolkit draws one (Win32),
    // the client area where none is known (Qt), as far from the work area's left as from
    // its right and from its top as from its bottom.
    const TWSRect area = WSForms().Application().WorkArea();
    // Centring is judged by the outer bounds, while the 529 by 138 above is the client size. The
    // layer's Left and Top have to name the corner of the same outer rectangle.
    const TWSRect outer = NativeOuterBounds(Form1);
    const int right = outer.left + outer.width, bottom = outer.top + outer.height;
    EXPECT_EQ(std::pair(Form1->GetLeft(), Form1->GetTop()), std::pair(outer.left, outer.top));
    // One pixel of difference is allowed for an odd remainder. In a work area 1920 wide starting
    // at 0, an outer width of 535 leaves 1385: with left at 692 the right edge is 1227, the gap
    // there is 693, and the two differ by 1.
    EXPECT_LE(std::abs((outer.left - area.left) - (area.left + area.width - right)), 1) << outer.left;
    EXPECT_LE(std::abs((outer.top - area.top) - (area.top + area.height - bottom)), 1) << outer.top;
    EXPECT_GE(outer.width, shown.width);
    EXPECT_GE(outer.height, shown.height);
    EXPECT_NE(std::pair(shown.left, shown.top), std::pair(205, 316)) << "the stored position";
}

// The caption is the application's title, copied when the window shows: before that it
// is the template's.
TEST(MainWindowCaption, IsTheApplicationTitleFromTheFirstShowOn)
{
    // Set before the form is made, and unlike the template's caption, so that the next check shows
    // that creating the form alone does not copy the title.
    Application->SetTitle("Ordinex Test");
    TOwned<TForm1> form(Create<TForm1>(nullptr));
    EXPECT_EQ(form->GetCaption(), "Form1");
    ShowActive(form.get());
    EXPECT_EQ(form->GetCaption(), "Ordinex Test");
    EXPECT_EQ(NativeText(form.get()), "Ordinex Test");
    // The title belongs to the Application object shared by all tests, and others here expect
    // "Ordinex". The caption checks above are EXPECTs, which do not return on failure, so this
    // line is still reached after one fails.
    Application->SetTitle("Ordinex");
}

} // namespace
