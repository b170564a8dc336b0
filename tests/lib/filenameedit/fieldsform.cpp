/*
 * Describes a small test window twice, as a class with published fields and as template text, and
 * joins the two by name. Building a TFieldsForm while a TFieldsFormTemplate lives makes the
 * controls from the text and stores them in the fields of the same names. A control renamed in one
 * place must be renamed in the other.
 */
#include "tests/lib/filenameedit/fieldsform.h"

TClass TFieldsForm::StaticClass()
{
    static const TClassInfo info = TPublished<TFieldsForm, TQMXForm>("TFieldsForm")
                                       .Field("edBefore", &TFieldsForm::edBefore)
                                       .Field("Label1", &TFieldsForm::Label1)
                                       .Field("feInput", &TFieldsForm::feInput)
                                       .Field("feOutput", &TFieldsForm::feOutput)
                                       .Field("pbAfter", &TFieldsForm::pbAfter);
    return &info;
}

namespace {

// Label1 refers to feInput before that object appears in the text, so the reference can only be
// bound once the later object has been made.
constexpr const char* kFieldsForm = R"(object FieldsForm: TFieldsForm
  ClientWidth = 529
  ClientHeight = 138
  object edBefore: TEdit
    Left = 112
    Top = 8
    TabOrder = 0
  end
  object Label1: TLabel
    Left = 12
    Top = 40
    Caption = '&Input filename:'
    FocusControl = feInput
  end
  object feInput: TQMXFilenameEdit
    Left = 112
    Top = 36
    Width = 405
    Height = 21
    TabOrder = 1
    TabStop = False
    FilenameEditType = fetOpen
    DefaultExt = '.po'
    FilterIndex = 1
    Filename = 'default.po'
  end
  object feOutput: TQMXFilenameEdit
    Left = 112
    Top = 64
    Width = 405
    Height = 21
    TabOrder = 2
    TabStop = False
    FilenameEditType = fetSave
    Filename = 'output.po'
  end
  object pbAfter: TButton
    Left = 181
    Top = 100
    Caption = '&Process'
    TabOrder = 3
  end
end
)";

} // namespace

TFieldsFormTemplate::TFieldsFormTemplate() : TTestTemplate("TFieldsForm", kFieldsForm)
{
    RegisterClass(TFieldsForm::StaticClass());
}
