#pragma once
// The classic message dialog and its vocabulary.

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/sets.h"
#include "platform/ui/classes.h"
#include "platform/ui/ws/wsvalues.h"

// Message types, buttons, modal results and TMessageBoxRequest: platform/ui/ws/wsvalues.h.

// Shows the classic message dialog: captioned "Warning", "Error", "Information"
// or "Confirm" by type, the application title for mtCustom; returns the modal
// result of the button pressed.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
// The same with the button that has the focus and takes Enter (when it is one of buttons).
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                        TMsgDlgBtn defaultButton);

// Test seam: while a hook is set, message boxes (MessageDlg and the application's
// error box) are not shown; the hook sees each request and returns the result.
// Pass an empty function to show real boxes again.
using TMessageBoxHook = std::function<TModalResult(const TMessageBoxRequest&)>;
void SetMessageBoxHook(TMessageBoxHook hook);

// Shows a message box through the hook when one is set, otherwise for real; the
// application's error box goes through here too.
TModalResult ShowMessageBox(const TMessageBoxRequest& request);

// What MessageDlg and the error box ask for: the buttons (OK when none), the default
// button (OK, else Yes, else Retry, else the first shown), the result of Esc and the
// close box (Cancel, else No, else OK, else mrCancel as the close box of any window) and
// the text as FitMessageText makes it.
TMessageBoxRequest MessageBoxRequest(const std::string& caption, const std::string& text, TMsgDlgType type,
                                     TMsgDlgButtons buttons);
TMessageBoxRequest MessageBoxRequest(const std::string& caption, const std::string& text, TMsgDlgType type,
                                     TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);

// The text made to fit a box on the screen: a line of more than 260 characters keeps its
// first and last 130 with an ellipsis between (a long file name keeps its folder's start
// and its own name), and of more than 10 lines the first 5 and the last 4 stay around a
// line holding the ellipsis. Characters are UTF-8 sequences, never cut.
std::string FitMessageText(const std::string& text);

// The caption MessageDlg gives a message type: "Warning", "Error", "Information",
// "Confirm"; for mtCustom the application title.
std::string MessageDlgCaption(TMsgDlgType type);

// ---- file dialogs -----------------------------------------------------------

// TOpenOption, TFileFilter and the dialog request: platform/ui/ws/wsvalues.h.
inline constexpr std::string_view TOpenOptionNames[] = {
    "ofReadOnly",        "ofOverwritePrompt",  "ofHideReadOnly",       "ofNoChangeDir",         "ofShowHelp",
    "ofNoValidate",      "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",       "ofFileMustExist",
    "ofCreatePrompt",    "ofShareAware",       "ofNoReadOnlyReturn",   "ofNoTestFileCreate",    "ofNoNetworkButton",
    "ofNoLongNames",     "ofOldStyleDialog",   "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing",
    "ofDontAddToRecent", "ofForceShowHidden"};
inline constexpr TEnumType TOpenOptionType{"TOpenOption", TOpenOptionNames};

// "Text files|*.txt;*.text|All|*" holds two filters.
std::vector<TFileFilter> ParseFileFilter(const std::string& filter);

class TCommonDialog : public TComponent {
public:
    using TComponent::TComponent;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    // Shows the dialog modally; true when the user confirmed.
    virtual bool Execute() = 0;
};

// The open-file dialog, on the toolkit's own file dialog. DefaultExt, with or
// without its leading dot, is appended to a chosen name that has no extension.
// ofFileMustExist and ofPathMustExist refuse names that do not exist; a save
// dialog asks about replacing a file only with ofOverwritePrompt.
class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* owner);
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    bool Execute() override;

    const std::string& GetDefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& v) { defaultExt_ = v; }
    const std::string& GetFileName() const { return fileName_; }
    void SetFileName(const std::string& v) { fileName_ = v; }
    const std::string& GetFilter() const { return filter_; }
    void SetFilter(const std::string& v) { filter_ = v; }
    int GetFilterIndex() const { return filterIndex_; } // 1-based
    void SetFilterIndex(int v) { filterIndex_ = v; }
    const std::string& GetInitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& v) { initialDir_ = v; }
    TOpenOptions GetOptions() const { return options_; }
    void SetOptions(TOpenOptions v) { options_ = v; }
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& v) { title_ = v; }

protected:
    bool Run(bool save);

private:
    std::string defaultExt_, fileName_, filter_, initialDir_, title_;
    int filterIndex_ = 1;
    TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    static TClass StaticClass();
    TClass ClassType() const override { return StaticClass(); }
    bool Execute() override;
};

// Test seam: while a hook is set, Execute calls it instead of showing a dialog.
// The hook stands in for the whole dialog and its user: it sees the dialog's
// settings (a TSaveDialog is told apart with dynamic_cast), may set FileName and
// FilterIndex, and returns true to confirm. Pass an empty function to show real
// dialogs again.
using TFileDialogHook = std::function<bool(TOpenDialog&)>;
void SetFileDialogHook(TFileDialogHook hook);
