#pragma once
// The plain values the layer and a widgetset hand each other: bounds, keys, fonts and
// colours, border styles, modal results and what a message box or file dialog is
// asked to show. Nothing here knows the layer's components, so a widgetset needs no
// header above this folder.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/sets.h"

struct TWSRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TWSRect&) const = default;
};

struct TWSSize {
    int width = 0, height = 0;
};

// ---- keys ---------------------------------------------------------------------

constexpr int vkTab = 9, vkReturn = 13, vkEscape = 27;

// A key as a window's keyboard handling sees it: key is a virtual key code (vkReturn,
// vkEscape, vkTab, 'A'..'Z', '0'..'9').
struct TWSKey {
    int key = 0;
    bool shift = false, ctrl = false, alt = false;
};

// How the focus is moved: by Tab or Shift+Tab, or by a label's Alt+letter (keyboard
// moves, which show the focus cue), or any other way.
enum class TWSFocusReason { Other, Tab, Backtab, Accelerator };

// ---- colours and fonts -----------------------------------------------------------

// 0x00BBGGRR for a plain colour; a system colour (clBtnFace...) is clSystemColor | index
// and is resolved by the widgetset from the desktop's palette.
using TColor = std::int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor SystemColor(int index) { return clSystemColor | index; }
constexpr bool IsSystemColor(TColor color) { return (color & clSystemColor) == clSystemColor; }
constexpr int SystemColorIndex(TColor color) { return color & 0xFF; }
// No colour of its own: the widgetset leaves the native's colour alone.
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// height is in pixels; a negative height is the character height without internal
// leading, a positive one the cell height.
struct TWSFont {
    std::string name = "Tahoma";
    int height = -11;
    int charset = 1;               // DEFAULT_CHARSET
    TColor color = SystemColor(8); // clWindowText
    TFontStyles style;
};

// ---- windows -----------------------------------------------------------------------

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// bsDialog, bsSingle, bsNone and bsToolWindow windows keep their size.
constexpr bool FixedSizeBorder(TBorderStyle style) { return style != bsSizeable && style != bsSizeToolWin; }

// ---- message boxes -------------------------------------------------------------------

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// Modal results.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                       mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

// The buttons a message box shows, in the order it shows them, with their captions and
// the modal result each gives (Help gives none: the box stays).
struct TMsgDlgButtonSpec {
    TMsgDlgBtn button;
    const char* caption;
    TModalResult result;
};
inline constexpr TMsgDlgButtonSpec MsgDlgButtonSpecs[] = {
    {mbYes, "&Yes", mrYes},
    {mbNo, "&No", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},
    {mbAbort, "&Abort", mrAbort},
    {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore},
    {mbAll, "&All", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll},
    {mbYesToAll, "Yes to &All", mrYesToAll},
    {mbHelp, "&Help", mrNone},
};

// What a message box was asked to show. buttons is never empty; defaultButton (one of
// buttons) has the focus and takes Enter; Esc and the close box give escapeResult
// (that of a button shown, or mrCancel when no button answers Esc).
struct TMessageBoxRequest {
    std::string caption;
    std::string text;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    TMsgDlgBtn defaultButton = mbOK;
    TModalResult escapeResult = mrCancel;
};

// ---- file dialogs ----------------------------------------------------------------------

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden
};
using TOpenOptions = TSet<TOpenOption>;

// One entry of a dialog filter: "Text files|*.txt;*.text|All|*" holds two.
struct TFileFilter {
    std::string name;
    std::vector<std::string> masks;
    bool operator==(const TFileFilter&) const = default;
};

// What a file dialog is shown with; strings are UTF-8.
struct TFileDialogRequest {
    bool save = false;
    std::string title, fileName, initialDir, defaultExt;
    std::vector<TFileFilter> filters;
    int filterIndex = 1; // 1-based into filters
    TOpenOptions options;
};

struct TFileDialogResult {
    bool confirmed = false;
    std::string fileName;
    int filterIndex = 1;
};
