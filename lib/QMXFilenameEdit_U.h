#pragma once
// QMXFilenameEdit_U: a file name field, a one-line edit with a small square browse
// button at its right end that opens the open or the save dialog.

#include <string>
#include <string_view>

#include "lib/QMXFrames.h"
#include "platform/rtl/modules.h"

class TButton;
class TEdit;
class TOpenDialog;
class TSaveDialog;

// Which dialog the browse button opens.
enum TQMXFilenamEditType { fetOpen, fetSave };
inline constexpr std::string_view TQMXFilenamEditTypeNames[] = {"fetOpen", "fetSave"};
inline constexpr TEnumType TQMXFilenamEditTypeType{"TQMXFilenamEditType", TQMXFilenamEditTypeNames};

class TQMXFilenameEdit : public TQMXFrame {
public:
    // Made by the template.
    TEdit* edFilename = nullptr;
    TButton* pbBrowse = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    explicit TQMXFilenameEdit(TComponent* owner);
    ~TQMXFilenameEdit() override;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }

    // After the templates: an empty edit and a square button side by side, 5 pixels
    // apart, the edit stretching with the width; the height is the edit's, and fixed.
    void AfterConstruction() override;
    // The frame's own state, then the edit and the button with their labels (a disabled
    // edit shows the button face colour).
    void SetEnabled(bool enabled) override;
    // The field's name (its label's words) is its edit's too: that is what a screen reader
    // meets. The button is named after what it browses for.
    void SetAccessibleName(const std::string& name) override;

    TQMXFilenamEditType GetFilenameEditType() const { return filenameEditType_; }
    void SetFilenameEditType(TQMXFilenamEditType value);
    // Copied into the dialog before it opens (the initial folder is then replaced by the
    // one the current name holds).
    const std::string& GetInitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& value) { initialDir_ = value; }
    const std::string& GetFilter() const { return filter_; }
    void SetFilter(const std::string& value) { filter_ = value; }
    int GetFilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int value) { filterIndex_ = value; }
    const std::string& GetDefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& value) { defaultExt_ = value; }
    // The edit's text itself; setting the same text again changes nothing and tells nobody.
    const std::string& GetFilename() const;
    void SetFilename(const std::string& value);
    TOpenDialog* GetOpenDialog() const { return OpenDialog1; }
    TSaveDialog* GetSaveDialog() const { return SaveDialog1; }

    // Template handlers.
    // Browses with the save dialog for fetSave, the open dialog otherwise, starting from
    // the current name; a confirmed name replaces it. The working folder is kept.
    void pbBrowseClick(TObject* Sender);
    // Entering the field puts the caret in the edit, unless the focus went to the button.
    void FrameEnter(TObject* Sender);
    void edFilenameChange(TObject* Sender);

protected:
    // The platform's handling, then the design-mode caption.
    void Resize() override;

private:
    // In design mode the button tells the kind apart: a bold "O" or "S".
    void UpdateDesignCaption();
    void UpdateBrowseName();
    void Browse(TOpenDialog* dialog);

    TQMXFilenamEditType filenameEditType_ = fetOpen;
    std::string initialDir_;
    std::string filter_;
    int filterIndex_ = 0;
    std::string defaultExt_;

public:
    // Fired with this field as sender when the text changes, by typing or SetFilename.
    TNotifyEvent OnChange;
};

// Start-up step: registers TQMXFilenameEdit for templates.
extern const TModuleSteps QMXFilenameEdit_UModule;
