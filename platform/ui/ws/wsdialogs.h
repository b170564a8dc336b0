#pragma once
// The widgetset's side of the message box and the file dialogs.

#include "platform/ui/dialogs.h"

#include <string>
#include <vector>

// What a file dialog is shown with; strings are UTF-8.
struct TFileDialogRequest {
    bool Save = false;
    std::string Title, FileName, InitialDir, DefaultExt;
    std::vector<TFileFilter> Filters;
    int FilterIndex = 1; // 1-based into Filters
    TOpenOptions Options;
};

struct TFileDialogResult {
    bool Confirmed = false;
    std::string FileName;
    int FilterIndex = 1;
};

class TWSDialogs {
public:
    virtual ~TWSDialogs() = default;
    // Shows the box modally; the modal result of the button pressed, mrCancel when closed.
    virtual TModalResult ShowMessageBox(const TMessageBoxRequest& request) = 0;
    virtual TFileDialogResult ExecuteFileDialog(const TFileDialogRequest& request) = 0;
};

// The widgetset's dialogs (defined by the widgetset the program is linked with).
TWSDialogs& WSDialogs();
