// TaskDialog of the common-controls stand-in: the Win32 call on a Qt dialog.
#include <QApplication>
#include <QStyle>
#include <QThread>
#include <QWidget>

#include "platform/stubs/comctl32/commctrl.h"
#include "platform/stubs/comctl32/taskdialogwindow.h"

namespace {

// Bits outside this mask make TaskDialog answer E_INVALIDARG.
constexpr int knownButtons = TDCBF_OK_BUTTON | TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON |
                             TDCBF_RETRY_BUTTON | TDCBF_CLOSE_BUTTON;

// Message text breaks are CR LF (or a lone CR or LF); a label breaks at LF.
QString LabelText(const char16_t* utf16)
{
    // QString::fromUtf16 reads up to a terminating zero; a null pointer counts as an empty text.
    if (utf16 == nullptr)
        return {};
    QString result = QString::fromUtf16(utf16);
    // The pair has to go first: replacing lone CRs before it would turn one CR LF into two line
    // breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// The TD_ icons and the older IDI_ ones with the same meaning share a picture. A null icon pointer
// arrives here as 0 and gives a null QIcon, for which the window leaves out the icon label.
QIcon IconFor(std::uintptr_t resource, QStyle* style)
{
    switch (resource) {
    case TD_WARNING_ICON:
    case IDI_EXCLAMATION:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TD_ERROR_ICON:
    case IDI_HAND:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TD_INFORMATION_ICON:
    case IDI_ASTERISK:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case IDI_QUESTION:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case TD_SHIELD_ICON:
        return style->standardIcon(QStyle::SP_VistaShield);
    case IDI_APPLICATION:
        return QApplication::windowIcon();
    default:
        return {}; // 0, or a value with no icon: none
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT
TaskDialog(HWND owner, HINSTANCE instance, const char16_t* windowTitle, const char16_t* mainInstruction,
           const char16_t* content, int commonButtons, const char16_t* icon, int* pressedButton)
{
    (void)instance; // only integer icons are supported, so no module is read
    // Cleared before the checks, so the caller reads 0 after every failure return.
    if (pressedButton != nullptr)
        *pressedButton = 0;
    // A pointer above 0xFFFF is a resource name rather than a number and is refused; null passes
    // as "no icon".
    if ((commonButtons & ~knownButtons) != 0 || !IS_INTRESOURCE(icon))
        return E_INVALIDARG;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Qt widgets may be used only on the application's own thread.
    if (app == nullptr || QThread::currentThread() != app->thread())
        return E_FAIL;

    QWidget* parent = nullptr;
    if (owner != nullptr) {
        parent = QWidget::find(reinterpret_cast<WId>(owner));
        if (parent == nullptr)
            return E_INVALIDARG;
        // The owner may be a control inside a window; the dialog belongs to the top-level window
        // around it.
        parent = parent->window();
    }

    TTaskDialogContent what;
    // Only a null title falls back to the application's name; an empty one stays empty.
    what.windowTitle = windowTitle != nullptr ? LabelText(windowTitle) : QCoreApplication::applicationName();
    what.mainInstruction = LabelText(mainInstruction);
    what.content = LabelText(content);
    what.commonButtons = commonButtons;
    what.icon = IconFor(reinterpret_cast<std::uintptr_t>(icon), QApplication::style());

    TTaskDialogWindow window(parent, what);
    // exec returns the number given to done(), here a button identifier. Those start at 1, which
    // leaves 0 free to mean that no button answered.
    int result = window.exec();
    if (result == 0)
        return E_FAIL; // closed from outside, by no button
    if (pressedButton != nullptr)
        *pressedButton = result;
    return S_OK;
}
