// What a screen reader hears: each field named by its label's words, each browse button
// by what it browses for, while the captions stay as the template has them.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>

#include "tests/app/apptest.h"
#include "tests/support/qtnative.h"

namespace {

std::string AccessibleName(TControl* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Native(control));
    return accessible ? accessible->text(QAccessible::Name).toStdString() : "(no interface)";
}

TEST_F(MainWindowTest, FieldsAndBrowseButtonsCarryNamesThatSayWhatTheyAre)
{
    struct Row {
        TControl* control;
        const char* name;
    };
    const Row rows[] = {
        {Form1->feInput->edFilename, "Input filename"},
        {Form1->feOutput->edFilename, "Output filename"},
        {Form1->feInput->pbBrowse, "Browse for the input file"},
        {Form1->feOutput->pbBrowse, "Browse for the output file"},
        {Form1->pbProcess, "Process"},
        {Form1->pbClose, "Close"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->GetParent()->GetName() + "." + row.control->GetName());
        EXPECT_EQ(AccessibleName(row.control), row.name);
    }
    for (TQMXFilenameEdit* field : {Form1->feInput, Form1->feOutput})
        EXPECT_EQ(field->pbBrowse->GetCaption(), "...");
    EXPECT_EQ(Form1->Label1->GetCaption(), "&Input filename:");
    EXPECT_EQ(Form1->Label3->GetCaption(), "&Output filename:");
}

// The names follow the label and the field's kind when they change.
TEST_F(MainWindowTest, NamesFollowTheLabelsCaptionAndTheFieldsKind)
{
    Form1->Label1->SetCaption("Catalogue && &template:");
    EXPECT_EQ(AccessibleName(Form1->feInput->edFilename), "Catalogue & template");
    Form1->Label3->SetFocusControl(Form1->feInput);
    EXPECT_EQ(AccessibleName(Form1->feInput->edFilename), "Output filename");
    Form1->feInput->SetFilenameEditType(fetSave);
    EXPECT_EQ(AccessibleName(Form1->feInput->pbBrowse), "Browse for the output file");
}

} // namespace
