/*
 * Implements a file name field: an edit with a browse button beside it, laid out by code once the
 * template has made both. The edit's text is the only copy of the file name, so typing,
 * SetFilename and a confirmed dialog all end in edFilenameChange, which passes the change on
 * through OnChange. The browse settings live in the frame and are copied into the dialog at each
 * click. The edit, the button and the two dialogs are null until AfterConstruction has run the
 * base class's part, so methods that can be called earlier test them first.
 */
#include "lib/QMXFilenameEdit_U.h"

#include "lib/QMXGeneral.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"

namespace {

constexpr int ButtonGap = 5; // between the edit and the button

// Puts the process's working folder back on every way out of a scope: file dialogs
// may move it to the folder they were in.
class TWorkingFolderKeeper {
public:
    // The folder is read when the keeper is made, so it must be declared before anything that may
    // change the folder.
    TWorkingFolderKeeper() : folder_(QMXGetWorkingFolder()) {}
    ~TWorkingFolderKeeper() { QMXSetWorkingFolder(folder_); }
    // A copy would put the folder back a second time, at the end of its own scope.
    TWorkingFolderKeeper(const TWorkingFolderKeeper&) = delete;
    TWorkingFolderKeeper& operator=(const TWorkingFolderKeeper&) = delete;

private:
    std::string folder_;
};

} // namespace

TClass TQMXFilenameEdit::StaticClass()
{
    using T = TQMXFilenameEdit;
    // Built once, on the first call. The strings are the names templates use, so changing one
    // breaks templates that mention it. OpenDialog and SaveDialog have no setter and can only be
    // read.
    static const TClassInfo info = TPublished<T, TQMXFrame>("TQMXFilenameEdit")
                                       .Boolean("TabStop", &T::GetTabStop, &T::SetTabStop)
                                       .Enum("FilenameEditType", &T::GetFilenameEditType, &T::SetFilenameEditType,
                                             TQMXFilenamEditTypeType)
                                       .String("InitialDir", &T::GetInitialDir, &T::SetInitialDir)
                                       .String("Filter", &T::GetFilter, &T::SetFilter)
                                       .Integer("FilterIndex", &T::GetFilterIndex, &T::SetFilterIndex)
                                       .String("DefaultExt", &T::GetDefaultExt, &T::SetDefaultExt)
                                       .String("Filename", &T::GetFilename, &T::SetFilename)
                                       .Reference("OpenDialog", &T::GetOpenDialog, nullptr)
                                       .Reference("SaveDialog", &T::GetSaveDialog, nullptr)
                                       .Event("OnChange", &T::OnChange)
                                       .Field("edFilename", &T::edFilename)
                                       .Field("pbBrowse", &T::pbBrowse)
                                       .Field("OpenDialog1", &T::OpenDialog1)
                                       .Field("SaveDialog1", &T::SaveDialog1)
                                       .Handler("pbBrowseClick", &T::pbBrowseClick)
                                       .Handler("FrameEnter", &T::FrameEnter)
                                       .Handler("edFilenameChange", &T::edFilenameChange);
    return &info;
}

TQMXFilenameEdit::TQMXFilenameEdit(TComponent* owner) : TQMXFrame(owner) { SetTabStop(true); }

TQMXFilenameEdit::~TQMXFilenameEdit() = default;

void TQMXFilenameEdit::AfterConstruction()
{
    // Must come first: the lines below use the edit and the button without testing for null.
    TQMXFrame::AfterConstruction(); // reads the base frame's template and ours
    UpdateDesignCaption();
    UpdateBrowseName();
    edFilename->SetText("");

    // The edit's own height decides the rest. With a frame 200 wide and an edit 21 high, the
    // button becomes 21 by 21, the edit 200 - 21 - 5 = 174 wide, and the button starts at 174 + 5
    // = 179, ending exactly at 200.
    const int height = edFilename->GetHeight();
    SetHeight(height);
    pbBrowse->SetHeight(height);
    pbBrowse->SetWidth(pbBrowse->GetHeight());
    edFilename->SetBounds(0, 0, GetWidth() - pbBrowse->GetWidth() - ButtonGap, height);
    pbBrowse->SetTop(0);
    pbBrowse->SetLeft(edFilename->GetWidth() + ButtonGap);
    // Wider or narrower, the edit stretches and the button stays at the right end.
    edFilename->SetAnchors({akLeft, akTop, akRight});
    pbBrowse->SetAnchors({akTop, akRight});
    // Equal minimum and maximum pin the height, so only the width can still change.
    GetConstraints()->SetMinHeight(height);
    GetConstraints()->SetMaxHeight(height);
}

void TQMXFilenameEdit::SetEnabled(bool enabled)
{
    TQMXFrame::SetEnabled(enabled);
    // The last argument also switches the labels whose focus control is the edit.
    if (edFilename)
        QMXSetControlEnabled(edFilename, enabled, true);
    if (pbBrowse)
        QMXSetControlEnabled(pbBrowse, enabled, true);
}

void TQMXFilenameEdit::SetAccessibleName(const std::string& name)
{
    TQMXFrame::SetAccessibleName(name);
    if (edFilename)
        edFilename->SetAccessibleName(name);
}

void TQMXFilenameEdit::Resize()
{
    TQMXFrame::Resize();
    UpdateDesignCaption();
}

void TQMXFilenameEdit::SetFilenameEditType(TQMXFilenamEditType value)
{
    filenameEditType_ = value;
    UpdateDesignCaption();
    UpdateBrowseName();
}

const std::string& TQMXFilenameEdit::GetFilename() const { return edFilename->GetText(); }

void TQMXFilenameEdit::SetFilename(const std::string& value) { edFilename->SetText(value); }

void TQMXFilenameEdit::UpdateDesignCaption()
{
    if (!Designing() || !pbBrowse) // the button comes with the template
        return;
    // Adding to the style set is harmless when repeated, which matters because each resize comes
    // through here.
    TFont* font = pbBrowse->GetFont();
    font->SetStyle(font->GetStyle() + TFontStyles{fsBold});
    pbBrowse->SetCaption(filenameEditType_ == fetSave ? "S" : "O");
}

void TQMXFilenameEdit::UpdateBrowseName()
{
    if (pbBrowse) // the caption "..." says nothing to a screen reader
        pbBrowse->SetAccessibleName(filenameEditType_ == fetSave ? "Browse for the output file"
                                                                 : "Browse for the input file");
}

void TQMXFilenameEdit::pbBrowseClick(TObject*)
{
    if (filenameEditType_ == fetSave)
        Browse(SaveDialog1);
    else
        Browse(OpenDialog1);
}

void TQMXFilenameEdit::Browse(TOpenDialog* dialog)
{
    // Destroyed last, after SetFilename: OnChange handlers run by a confirmed choice still see the
    // working folder the dialog left.
    TWorkingFolderKeeper keeper;
    dialog->SetInitialDir(initialDir_);
    dialog->SetFilter(filter_);
    dialog->SetFilterIndex(filterIndex_);
    dialog->SetDefaultExt(defaultExt_);
    QMXPrepareFileDialog(dialog, GetFilename()); // the name's own folder replaces InitialDir
    // A cancelled dialog leaves the name as it was and fires nothing.
    if (dialog->Execute())
        SetFilename(dialog->GetFileName());
}

void TQMXFilenameEdit::FrameEnter(TObject*)
{
    // While enter events run, the form already names the control being focused; the
    // toolkit's focus may follow only once the window is active.
    const TCustomForm* form = GetParentForm(this);
    const bool onButton = pbBrowse->Focused() || (form && form->GetActiveControl() == pbBrowse);
    // Without the test, the edit would take the focus away from a button that was clicked or
    // tabbed to.
    if (!onButton)
        edFilename->SetFocus();
}

void TQMXFilenameEdit::edFilenameChange(TObject*)
{
    // The sender is the whole field, not the inner edit, so a handler shared by several fields can
    // tell them apart.
    if (OnChange)
        OnChange(this);
}

namespace {

void RegisterQMXFilenameEdit_U() { RegisterClass(TQMXFilenameEdit::StaticClass()); }

} // namespace

const TModuleSteps QMXFilenameEdit_UModule{"QMXFilenameEdit_U", RegisterQMXFilenameEdit_U, nullptr};
