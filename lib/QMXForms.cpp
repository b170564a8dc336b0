/*
 * Registers the base form and runs the translation step after the platform's own creation step, so
 * it sees what OnCreate has set up.
 */
#include "lib/QMXForms.h"

#include "lib/QMXi18n.h"

TClass TQMXForm::StaticClass()
{
    static const TClassInfo info = TPublished<TQMXForm, TForm>("TQMXForm");
    return &info;
}

void TQMXForm::DoCreate()
{
    TForm::DoCreate();
    QMXTranslateForm(this);
}

namespace {

void RegisterQMXForms() { RegisterClass(TQMXForm::StaticClass()); }

} // namespace

const TModuleSteps QMXFormsModule{"QMXForms", RegisterQMXForms, nullptr};
