// The toolkit's own order of the window's controls is the layer's Tab order, fields
// included (they are no tab stops themselves): what screen readers walk through.
#include <vector>

#include "tests/app/apptest.h"

namespace {

TEST_F(MainWindowTest, TheToolkitsOrderOfTheControlsIsTheTabOrderFieldsIncluded)
{
    EXPECT_EQ(NativeChildOrder(Form1),
              (std::vector<TWinControl*>{Form1->feInput, Form1->pbProcess, Form1->pbClose, Form1->feOutput}));
    for (TQMXFilenameEdit* field : {Form1->feInput, Form1->feOutput})
        EXPECT_EQ(NativeChildOrder(field), (std::vector<TWinControl*>{field->edFilename, field->pbBrowse}))
            << field->GetName();
    // A change of the Tab order is followed.
    Form1->feOutput->SetTabOrder(0);
    EXPECT_EQ(NativeChildOrder(Form1),
              (std::vector<TWinControl*>{Form1->feOutput, Form1->feInput, Form1->pbProcess, Form1->pbClose}));
    Form1->feOutput->SetTabOrder(3);
}

} // namespace
