#pragma once
// QMXDialogs: the messages the program composes itself. Shown as a task dialog
// when the common controls offer one ("COMCTL32.DLL" exports TaskDialog),
// otherwise as the classic message dialog. The library is loaded and released
// around every single message. On Vista and later the text is reflowed.

#include <array>
#include <string>

#include "platform/rtl/dynlibs.h"
#include "platform/ui/dialogs.h"

// Reflow message texts (on Vista and later); nothing in the program changes it.
extern bool QMXReflowMessages;

// The held common-controls library, or nullptr between messages.
extern const HMODULE& QMXTaskDialogLibrary;

// Acquires the library and its TaskDialog; whether the task dialog is available.
bool QMXLoadTaskDialog();
void QMXUnloadTaskDialog();

// Before Vista the text unchanged. From Vista on, single line breaks (CR LF)
// become one space and each blank line (CR LF CR LF) stays one blank line; a
// lone CR becomes a blank line too. Reflowing again changes nothing.
std::string QMXReflowMessageText(const std::string& text);

// Shows the message; returns the modal result of the pressed button (mrOk...).
// The help context reaches only the classic dialog.
int QMXShowMessageDialog(const std::string& text, TMsgDlgType messageType, TMsgDlgButtons buttons, int helpContext);
// The same with the button OK alone and help context 0.
int QMXShowOKMessage(const std::string& text, TMsgDlgType messageType);

// Shows one task dialog with TDCBF_* buttons and an integer icon resource
// (TD_*_ICON, IDI_QUESTION, 0 for none); an empty title is the application
// title. Returns the identifier of the button that closed it (IDOK...), 0 when
// the dialog could not be shown. Call only while the task dialog is available.
int QMXTaskMessage(const std::string& windowTitle, const std::string& mainInstruction, const std::string& content,
                   int commonButtons, int icon);

// The mappings from the classic dialog's vocabulary to the task dialog's.
int QMXTaskDialogIcon(TMsgDlgType messageType);
int QMXTaskDialogButtons(TMsgDlgButtons buttons);
// "Warning", "Error", "Information", "Confirm", from the program's resources,
// indexed by the types mtWarning..mtConfirmation.
const std::array<std::string, 4>& QMXMessageTitles();
