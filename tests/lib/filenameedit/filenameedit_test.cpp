// The filename edit itself: what it publishes, how it lays itself out, its design-mode
// caption, its change event and its enabled state.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/QMXFilenameEdit_U.h"
#include "lib/QMXGeneral.h"
#include "platform/ui/layerclasses.h"
#include "tests/lib/filenameedit/fetest.h"
#include "tests/lib/filenameedit/fieldsform.h"

namespace {

TWSRect Bounds(const TControl* c) { return {c->GetLeft(), c->GetTop(), c->GetWidth(), c->GetHeight()}; }

// Keeps the order of the list, so comparing the result checks the order, spelling and number of
// the properties at once.
std::vector<std::string> Names(const std::vector<TPropInfo>& properties)
{
    std::vector<std::string> names;
    for (const TPropInfo& p : properties)
        names.push_back(p.name);
    return names;
}

TEST(FilenameEditClass, PublishesItsPropertiesInOrderWithTheirInitialValues)
{
    TClass cls = TQMXFilenameEdit::StaticClass();
    EXPECT_EQ(FindClass("TQMXFilenameEdit"), cls); // registered by its unit's start-up step
    EXPECT_TRUE(cls->InheritsFrom(TQMXFrame::StaticClass()));
    EXPECT_EQ(Names(cls->properties),
              (std::vector<std::string>{"TabStop", "FilenameEditType", "InitialDir", "Filter", "FilterIndex",
                                        "DefaultExt", "Filename", "OpenDialog", "SaveDialog", "OnChange"}));
    // The two dialogs can be reached as properties but not replaced through them.
    EXPECT_FALSE(FindPropInfo(cls, "OpenDialog")->writable);
    EXPECT_FALSE(FindPropInfo(cls, "SaveDialog")->writable);
    EXPECT_EQ(TQMXFilenamEditTypeType.name, "TQMXFilenamEditType");
    // The text names must map to the enum's own values, because the property is read and written
    // as text such as "fetOpen".
    EXPECT_EQ(TQMXFilenamEditTypeType.IndexOf("fetOpen"), fetOpen);
    EXPECT_EQ(TQMXFilenamEditTypeType.IndexOf("fetSave"), fetSave);
    EXPECT_EQ(TQMXFilenamEditTypeType.values.size(), 2u);
    // Handlers are found by name at run time, so a missing registration shows up as a null result
    // here and not when compiling.
    for (const char* handler : {"pbBrowseClick", "FrameEnter", "edFilenameChange"})
        EXPECT_NE(FindHandlerInfo(cls, handler), nullptr) << handler;

    TOwned<TQMXFilenameEdit> fe(Create<TQMXFilenameEdit>(nullptr));
    // GetPropValue returns a variant, and std::get throws when it holds another type, so these
    // lines also pin each property's type: an enum comes back as its name, an integer as long
    // long, and an event as a bool that is false while no handler is set.
    EXPECT_EQ(std::get<bool>(GetPropValue(fe.get(), "TabStop")), true);
    EXPECT_EQ(std::get<std::string>(GetPropValue(fe.get(), "FilenameEditType")), "fetOpen");
    for (const char* empty : {"InitialDir", "Filter", "DefaultExt", "Filename"})
        EXPECT_EQ(std::get<std::string>(GetPropValue(fe.get(), empty)), "") << empty;
    EXPECT_EQ(std::get<long long>(GetPropValue(fe.get(), "FilterIndex")), 0);
    EXPECT_EQ(std::get<bool>(GetPropValue(fe.get(), "OnChange")), false);
    ASSERT_NE(fe->OpenDialog1, nullptr);
    ASSERT_NE(fe->SaveDialog1, nullptr);
    EXPECT_EQ(std::get<TObject*>(GetPropValue(fe.get(), "OpenDialog")), fe->OpenDialog1);
    EXPECT_EQ(std::get<TObject*>(GetPropValue(fe.get(), "SaveDialog")), fe->SaveDialog1);
    // TSaveDialog is a kind of TOpenDialog, so the exact class is compared; a cast would accept a
    // save dialog in the open dialog's place.
    EXPECT_EQ(fe->OpenDialog1->ClassType(), TOpenDialog::StaticClass());
    EXPECT_EQ(fe->SaveDialog1->ClassType(), TSaveDialog::StaticClass());
}

// ---- layout --------------------------------------------------------------------------

TEST(FilenameEditLayout, AFreshFieldIsAnEmptyEditAndASquareButtonAtTheEditsHeight)
{
    TOwned<TQMXFilenameEdit> fe(Create<TQMXFilenameEdit>(nullptr));
    EXPECT_EQ(fe->GetFilename(), "");
    EXPECT_EQ(fe->pbBrowse->GetCaption(), "...");
    EXPECT_FALSE(fe->pbBrowse->GetFont()->GetStyle().Contains(fsBold));
    // The widths add up as 281 for the edit, 5 for the gap and 21 for the button, 307 in all.
    EXPECT_EQ(Bounds(fe.get()), (TWSRect{0, 0, 307, 21}));
    EXPECT_EQ(Bounds(fe->edFilename), (TWSRect{0, 0, 281, 21}));
    EXPECT_EQ(Bounds(fe->pbBrowse), (TWSRect{286, 0, 21, 21}));
    EXPECT_EQ(fe->edFilename->GetAnchors(), (TAnchors{akLeft, akTop, akRight}));
    EXPECT_EQ(fe->pbBrowse->GetAnchors(), (TAnchors{akTop, akRight}));
    // Equal minimum and maximum pin the height: 60 is cut down to 21 and 5 is raised to it.
    EXPECT_EQ(fe->GetConstraints()->GetMinHeight(), 21);
    EXPECT_EQ(fe->GetConstraints()->GetMaxHeight(), 21);
    for (int height : {60, 5})
        fe->SetHeight(height);
    EXPECT_EQ(fe->GetHeight(), 21);
}

TEST(FilenameEditLayout, TheEditTakesTheWidthButForTheButtonAndTheGap)
{
    // The button sits at width - 21 and the edit ends 5 before it: 405 gives 384 and 379, 200
    // gives 179 and 174. The sizes grow, shrink and come back to 405, so a layout that adds up
    // differences wrongly would drift from the last row.
    struct Case {
        int width, editWidth, buttonLeft;
    } cases[] = {{405, 379, 384}, {505, 479, 484}, {200, 174, 179}, {405, 379, 384}};
    TOwned<TQMXFilenameEdit> fe(Create<TQMXFilenameEdit>(nullptr));
    for (const Case& c : cases) {
        fe->SetBounds(112, 36, c.width, 21);
        EXPECT_EQ(Bounds(fe->edFilename), (TWSRect{0, 0, c.editWidth, 21})) << c.width;
        EXPECT_EQ(Bounds(fe->pbBrowse), TWSRect(c.buttonLeft, 0, 21, 21)) << c.width;
    }
}

// template_ is declared before form_, so it is in place when SetUp creates the form and is
// destroyed after it.
class FieldsFormTest : public ::testing::Test {
protected:
    void SetUp() override { form_.reset(Create<TFieldsForm>(nullptr)); }
    TFieldsFormTemplate template_;
    TOwned<TFieldsForm> form_;
};

TEST_F(FieldsFormTest, AFieldMadeByAWindowsTemplateTakesItsSettingsAndLaysOutAt405By21)
{
    for (TQMXFilenameEdit* fe : {form_->feInput, form_->feOutput}) {
        ASSERT_NE(fe, nullptr);
        EXPECT_EQ(fe->GetOwner(), form_.get());
        EXPECT_EQ(fe->GetParent(), form_.get());
        EXPECT_EQ(fe->edFilename->GetOwner(), fe);
        EXPECT_EQ(fe->GetWidth(), 405);
        EXPECT_EQ(fe->GetHeight(), 21);
        EXPECT_EQ(Bounds(fe->edFilename), (TWSRect{0, 0, 379, 21}));
        EXPECT_EQ(Bounds(fe->pbBrowse), (TWSRect{384, 0, 21, 21}));
        EXPECT_FALSE(fe->GetTabStop());
    }
    EXPECT_EQ(form_->feInput->GetName(), "feInput");
    EXPECT_EQ(form_->feOutput->GetName(), "feOutput");
    EXPECT_EQ(form_->feInput->GetFilenameEditType(), fetOpen);
    EXPECT_EQ(form_->feOutput->GetFilenameEditType(), fetSave);
    EXPECT_EQ(form_->feInput->GetFilename(), "default.po");
    EXPECT_EQ(form_->feOutput->GetFilename(), "output.po");
    EXPECT_EQ(form_->feInput->GetDefaultExt(), ".po");
    EXPECT_EQ(form_->feInput->GetFilterIndex(), 1);

    // On screen the widgets sit where the controls say, also after widening.
    ShowActive(form_.get());
    TQMXFilenameEdit* fe = form_->feInput;
    // Widening by 50 moves the button from 384 to 434 and stretches the edit from 379 to 429; the
    // field stays at 112, 36 in the window.
    fe->SetWidth(455);
    EXPECT_EQ(NativeBounds(fe->edFilename), (TWSRect{0, 0, 429, 21}));
    EXPECT_EQ(NativeBounds(fe->pbBrowse), (TWSRect{434, 0, 21, 21}));
    EXPECT_EQ(NativeBounds(fe), (TWSRect{112, 36, 455, 21}));
}

// ---- design mode -----------------------------------------------------------------------

TEST(FilenameEditDesign, TheButtonShowsABoldKindLetterOnlyWhileDesigning)
{
    TComponent designer(nullptr);
    // Design mode is set on the owner before the field is created, so the field starts out with
    // the letter. The owner also frees the field, which is why a plain pointer is enough.
    designer.SetDesigning(true);
    auto* designed = Create<TQMXFilenameEdit>(&designer);
    TButton* button = designed->pbBrowse;
    EXPECT_EQ(button->GetCaption(), "O");
    EXPECT_TRUE(button->GetFont()->GetStyle().Contains(fsBold));
    designed->SetFilenameEditType(fetSave);
    EXPECT_EQ(button->GetCaption(), "S");
    // Overwriting the caption by hand makes the resize the one thing that can bring the S back.
    button->SetCaption("...");
    designed->SetWidth(350); // every resize refreshes it
    EXPECT_EQ(button->GetCaption(), "S");
    // Setting the kind by property name, with the enum's text, must refresh the letter just as the
    // setter does.
    SetPropValue(designed, "FilenameEditType", std::string("fetOpen"));
    EXPECT_EQ(button->GetCaption(), "O");

    TOwned<TQMXFilenameEdit> running(Create<TQMXFilenameEdit>(nullptr));
    running->SetFilenameEditType(fetSave);
    running->SetWidth(350);
    EXPECT_EQ(running->GetFilenameEditType(), fetSave);
    EXPECT_EQ(running->pbBrowse->GetCaption(), "...");
    EXPECT_FALSE(running->pbBrowse->GetFont()->GetStyle().Contains(fsBold));
}

// ---- the change event --------------------------------------------------------------------

TEST(FilenameEditChange, FiresWithTheFieldAsSenderOnlyWhenTheTextChanges)
{
    TOwned<TQMXFilenameEdit> fe(Create<TQMXFilenameEdit>(nullptr));
    std::vector<std::pair<TObject*, std::string>> changes;
    // The name is read inside the handler, so the list also proves that the new text is already in
    // place when the event fires.
    fe->OnChange = [&](TObject* sender) { changes.emplace_back(sender, fe->GetFilename()); };

    // Five assignments lead to three events: the second and third repeat the text already there,
    // while the edit's own text and the final clearing count as changes.
    fe->SetFilename("in.po");
    fe->SetFilename("in.po");
    EXPECT_EQ(fe->edFilename->GetText(), "in.po");
    SetPropValue(fe.get(), "Filename", std::string("in.po"));
    fe->edFilename->SetText("typed.po"); // the edit's own text is the name
    EXPECT_EQ(std::get<std::string>(GetPropValue(fe.get(), "Filename")), "typed.po");
    fe->SetFilename("");

    using Change = std::pair<TObject*, std::string>;
    EXPECT_EQ(changes, (std::vector<Change>{{fe.get(), "in.po"}, {fe.get(), "typed.po"}, {fe.get(), ""}}));
}

// ---- enabling ------------------------------------------------------------------------------

TEST_F(FieldsFormTest, DisablingAFieldDisablesItsEditAndButtonAndGreysTheEdit)
{
    TQMXFilenameEdit* fe = form_->feInput;
    SetPropValue(fe, "Enabled", false); // as a template would
    EXPECT_FALSE(fe->GetEnabled());
    EXPECT_FALSE(fe->edFilename->GetEnabled());
    EXPECT_FALSE(fe->pbBrowse->GetEnabled());
    EXPECT_EQ(fe->edFilename->GetColor(), clBtnFace);
    // The label names the field, not its edit: the field's own setter leaves it.
    EXPECT_TRUE(form_->Label1->GetEnabled());
    EXPECT_TRUE(form_->feOutput->edFilename->GetEnabled());

    fe->SetEnabled(true);
    EXPECT_TRUE(fe->edFilename->GetEnabled());
    EXPECT_TRUE(fe->pbBrowse->GetEnabled());
    EXPECT_EQ(fe->edFilename->GetColor(), clWindow);

    // Passing true as the last argument extends the change to Label1, which the field's own setter
    // left enabled above.
    QMXSetControlEnabled(fe, false, true); // with the labels that name the field
    EXPECT_FALSE(form_->Label1->GetEnabled());
    EXPECT_FALSE(fe->edFilename->GetEnabled());
    EXPECT_EQ(fe->edFilename->GetColor(), clBtnFace);
    EXPECT_TRUE(form_->feOutput->GetEnabled());
}

} // namespace
