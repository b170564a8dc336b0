#include "app/Main_U.h"

#include <new>
#include <string>

#include "convert/ConvertTranslationFile.h"
#include "lib/QMXDialogs.h"
#include "lib/QMXFilenameEdit_U.h"
#include "platform/rtl/paths.h"
#include "platform/rtl/rtlconsts.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/stdctrls.h"

TForm1* Form1 = nullptr;

TClass TForm1::StaticClass()
{
    // Built on the first call; every later call returns the same address, so a pointer to the
    // description stays good until the program ends.
    static const TClassInfo info = TPublished<TForm1, TQMXForm>("TForm1")
                                       .Field("Label1", &TForm1::Label1)
                                       .Field("pbProcess", &TForm1::pbProcess)
                                       .Field("pbClose", &TForm1::pbClose)
                                       .Field("feInput", &TForm1::feInput)
                                       .Field("Label2", &TForm1::Label2)
                                       .Field("feOutput", &TForm1::feOutput)
                                       .Field("Label3", &TForm1::Label3)
                                       .Handler("FormShow", &TForm1::FormShow)
                                       .Handler("pbProcessClick", &TForm1::pbProcessClick)
                                       .Handler("pbCloseClick", &TForm1::pbCloseClick);
    return &info;
}

void TForm1::FormShow(TObject*) { SetCaption(Application->GetTitle()); }

// Errors are left to the application's error box: the window stays open with
// the names as they are, so the user can correct them and try again.
void TForm1::pbProcessClick(TObject*)
{
    const std::string input = feInput->GetFilename();
    try {
        ConvertTranslationFile(input, feOutput->GetFilename());
    } catch (const std::bad_alloc&) {
        // Named as the other errors name their file; the conversion's memory is free again.
        throw Exception(ExpandFileName(input) + ": " + SOutOfMemory);
    }
    QMXShowOKMessage("Translation file processed OK.", mtInformation);
}

void TForm1::pbCloseClick(TObject*) { Close(); }

namespace {

void RegisterMain_U() { RegisterClass(TForm1::StaticClass()); }

} // namespace

const TModuleSteps Main_UModule{"Main_U", RegisterMain_U, nullptr};
