#pragma once
// The widgetset's side of the message box and the file dialogs.

#include "platform/ui/ws/wsvalues.h"

class TWSDialogs {
public:
    virtual ~TWSDialogs() = default;
    // Shows the box modally; the modal result of the button pressed, or the request's
    // escapeResult for Esc and the close box.
    virtual TModalResult ShowMessageBox(const TMessageBoxRequest& request) = 0;
    virtual TFileDialogResult ExecuteFileDialog(const TFileDialogRequest& request) = 0;
};

// The widgetset's dialogs (defined by the widgetset the program is linked with).
TWSDialogs& WSDialogs();
