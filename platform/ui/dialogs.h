#pragma once
// The classic message dialog and its vocabulary.

#include <functional>
#include <string>

#include "platform/rtl/sets.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// Modal results.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

// Shows the classic message dialog: captioned "Warning", "Error", "Information"
// or "Confirm" by type, the application title for mtCustom; returns the modal
// result of the button pressed.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

// What a message box was asked to show.
struct TMessageBoxRequest {
    std::string Caption;
    std::string Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
};

// Test seam: while a hook is set, message boxes (MessageDlg and the application's
// error box) are not shown; the hook sees each request and returns the result.
// Pass an empty function to show real boxes again.
using TMessageBoxHook = std::function<TModalResult(const TMessageBoxRequest&)>;
void SetMessageBoxHook(TMessageBoxHook hook);
