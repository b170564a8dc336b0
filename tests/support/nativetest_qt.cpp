// The window tests' access to the natives on Qt: QTest's keys and clicks, on the
// offscreen platform.
#include "tests/support/nativetest.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/ui/qt/qtnativetesting.h"
#include "tests/support/qtnative.h"

namespace {

QWidget* Widget(TControl* control) { return NativeWidgetForTesting(control->GetHandle()); }

// Records a test failure and returns nullptr when nothing has the focus. The failure does not end
// the test, so callers check the pointer before they send anything.
QWidget* FocusTarget()
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        ADD_FAILURE() << "no widget has the focus";
    return target;
}

} // namespace

// Makes the file-local lookup available to other test sources, for checks on the QWidget itself.
QWidget* Native(TControl* control) { return Widget(control); }

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget* target = FocusTarget())
        QTest::keyClick(target, key, modifiers);
}

// Has to run before the QApplication is constructed, which is when Qt picks its platform plugin.
// The last argument replaces a value already in the environment.
void PrepareNativeTesting() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }

void PressKey(int key, TShiftState shift)
{
    Qt::KeyboardModifiers modifiers;
    if (shift.Contains(ssShift))
        modifiers |= Qt::ShiftModifier;
    if (shift.Contains(ssCtrl))
        modifiers |= Qt::ControlModifier;
    if (shift.Contains(ssAlt))
        modifiers |= Qt::AltModifier;
    // Letters map by their distance from 'A': 'C' gives Key_A + 2, which is Key_C. A code that no
    // case names is taken for a digit, so '7' gives Key_0 + 7.
    Qt::Key qtKey;
    // Qt has a key of its own for Shift+Tab; the shift modifier is still sent with it.
    if (key == vkTab)
        qtKey = shift.Contains(ssShift) ? Qt::Key_Backtab : Qt::Key_Tab;
    else if (key == vkReturn)
        qtKey = Qt::Key_Return;
    else if (key == kKeypadEnter)
        qtKey = Qt::Key_Enter;
    else if (key == vkEscape)
        qtKey = Qt::Key_Escape;
    else if (key == kEndKey)
        qtKey = Qt::Key_End;
    else if (key >= 'A' && key <= 'Z')
        qtKey = static_cast<Qt::Key>(Qt::Key_A + (key - 'A'));
    else
        qtKey = static_cast<Qt::Key>(Qt::Key_0 + (key - '0'));
    if (QWidget* target = FocusTarget())
        QTest::keyClick(target, qtKey, modifiers);
}

void TypeText(const std::string& text)
{
    if (QWidget* target = FocusTarget())
        QTest::keyClicks(target, QString::fromStdString(text));
}

void PasteText(const std::string& text)
{
    QApplication::clipboard()->setText(QString::fromStdString(text));
    // Relies on the focused widget's own Ctrl+V handling, so the text must be on the clipboard
    // first.
    PressKey('V', {ssCtrl});
}

std::vector<TWinControl*> NativeChildOrder(TWinControl* parent)
{
    std::vector<TWinControl*> order;
    // The outer loop sets the order, the inner one finds the control for each child. Children that
    // belong to no windowed control of the parent, such as layouts, match nothing and are left
    // out.
    for (QObject* object : Widget(parent)->children())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i)); child && Widget(child) == object)
                order.push_back(child);
    return order;
}

void ReplaceFocusedText(const std::string& text)
{
    // The selection makes the first typed character replace the old text.
    PressKey('A', {ssCtrl});
    TypeText(text);
}

// With no position given, QTest clicks the widget's centre.
void ClickOn(TControl* control) { QTest::mouseClick(Widget(control), Qt::LeftButton); }

void ProcessEvents() { QApplication::processEvents(); }

bool ActivateAndWait(TCustomForm* form)
{
    QWidget* window = Widget(form);
    window->activateWindow();
    // Runs the event loop while it waits, up to QTest's default timeout, because activation
    // arrives as an event.
    return QTest::qWaitForWindowActive(window);
}

TWinControl* NativeFocusedControl(TCustomForm* form)
{
    QWidget* focused = QApplication::focusWidget();
    // HandleAllocated comes first, so that GetHandle is called only on controls that already have
    // a handle.
    for (TWinControl* control : form->TabSequence())
        if (control->HandleAllocated() && Widget(control) == focused)
            return control;
    return nullptr;
}

TWSRect NativeBounds(TControl* control)
{
    QWidget* widget = Widget(control);
    // For a window, x and y are those of the frame while width and height leave the frame out. A
    // child's geometry is relative to its parent widget.
    if (widget->isWindow())
        return {widget->x(), widget->y(), widget->width(), widget->height()};
    QRect r = widget->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

TWSRect NativeOuterBounds(TCustomForm* form)
{
    const QWidget* window = Widget(form);
    return {window->x(), window->y(), window->width(), window->height()};
}

bool NativeVisible(TControl* control) { return Widget(control)->isVisible(); }

std::string NativeText(TControl* control)
{
    // Any widget that is not a line edit answers with its window title.
    QWidget* widget = Widget(control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text().toStdString();
    return widget->windowTitle().toStdString();
}

std::string NativeShownText(TControl* control)
{
    QWidget* widget = Widget(control);
    // A label in rich text holds markup, so it is rendered to plain text: "<u>O</u>pen" reads
    // "Open". Other labels return their text unchanged.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->textFormat() != Qt::RichText)
            return label->text().toStdString();
        QTextDocument document; // the accelerator is drawn underlined, in rich text
        document.setHtml(label->text());
        return document.toPlainText().toStdString();
    }
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->text().toStdString();
    return NativeText(control);
}

bool NativeIsChildOf(TControl* control, TWinControl* parent)
{
    return Widget(control)->parentWidget() == Widget(parent);
}

bool NativeIsDefaultButton(TButton* button) { return qobject_cast<QPushButton*>(Widget(button))->isDefault(); }

TWSSize NativeTextExtent(TLabel* label)
{
    // The hint follows from the label's text and font, not from the size the label has now.
    QSize size = Widget(label)->sizeHint();
    return {size.width(), size.height()};
}

TDrawnFont NativeFont(TControl* control)
{
    // QFontInfo describes the font Qt matched, which can differ from the one the widget's QFont
    // asks for.
    QFontInfo drawn(Widget(control)->font());
    return {drawn.family().toStdString(), drawn.pixelSize()};
}

// Qt measures the metric-compatible Tahoma within two pixels of the hinted Windows one.
int LabelWidthSlack(int) { return 2; }

// MS Sans Serif comes as bitmaps of 13, 16 and 20 pixels; the 13-pixel one is its 8 points.
int PixelsDrawnForHeight11(const std::string& family) { return family == "MS Sans Serif" ? 13 : 11; }

TNativeFrame NativeFrame(TCustomForm* form)
{
    Qt::WindowFlags flags = Widget(form)->windowFlags();
    QWidget* window = Widget(form);
    // A window whose minimum and maximum sizes are equal cannot be resized, whatever its flags
    // say.
    return {flags.testFlag(Qt::WindowCloseButtonHint), flags.testFlag(Qt::WindowMinimizeButtonHint),
            flags.testFlag(Qt::WindowMaximizeButtonHint), window->minimumSize() != window->maximumSize()};
}

void ResizeAsTheUser(TCustomForm* form, int clientWidth, int clientHeight)
{
    // Qt keeps the new size between the widget's minimum and maximum, so a fixed-size window stays
    // as it is.
    Widget(form)->resize(clientWidth, clientHeight);
    QApplication::processEvents();
}

// Goes through the widget's close event, which may refuse to close.
void PressCloseBox(TCustomForm* form) { Widget(form)->close(); }

struct TTicker::TImpl {
    QTimer timer;
};

TTicker::TTicker(std::function<void()> tick) : impl_(std::make_unique<TImpl>())
{
    // The timer is a member of TImpl, so destroying the ticker ends both the ticks and the
    // connection.
    QObject::connect(&impl_->timer, &QTimer::timeout, std::move(tick));
    impl_->timer.start(5);
}

TTicker::~TTicker() = default;

// A zero timeout does not run the call here but on a later pass of the event loop.
void CallFromEventLoop(std::function<void()> call) { QTimer::singleShot(0, std::move(call)); }

struct TLoopWatchdog::TImpl {
    QTimer timer;
    bool fired = false;
};

TLoopWatchdog::TLoopWatchdog(int milliseconds) : impl_(std::make_unique<TImpl>())
{
    impl_->timer.setSingleShot(true);
    // The raw pointer stays valid for the callback because the timer is part of the same TImpl.
    // The flag is set before the loop is told to leave with code 1, so Fired can tell a timeout
    // from a normal end.
    QObject::connect(&impl_->timer, &QTimer::timeout, [impl = impl_.get()] {
        impl->fired = true;
        QCoreApplication::exit(1);
    });
    impl_->timer.start(milliseconds);
}

TLoopWatchdog::~TLoopWatchdog() = default;

bool TLoopWatchdog::Fired() const { return impl_->fired; }

std::optional<TModalWindow> ActiveModalWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible())
        return std::nullopt;
    auto* content = modal->findChild<QLabel*>("content");
    // A task dialog is known by three things together: its object name, a "content" label and an
    // "IDOK" button. Any other modal widget is reported by class, for example "(a QMessageBox)".
    if (modal->objectName() == "TaskDialog" && content != nullptr && modal->findChild<QPushButton*>("IDOK"))
        return TModalWindow{true, modal->windowTitle().toStdString(), content->text().toStdString()};
    return TModalWindow{false, modal->windowTitle().toStdString(),
                        std::string("(a ") + modal->metaObject()->className() + ")"};
}

void CancelActiveModalWindow()
{
    // A modal widget that is not a QDialog is left open.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
}

void PressKeyInActiveModalWindow(int key)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // Focus outside the modal window is passed over and the key goes to the window itself.
    // isAncestorOf is false for the window itself, which leads to the same target.
    QWidget* target = QApplication::focusWidget() && modal->isAncestorOf(QApplication::focusWidget())
                          ? QApplication::focusWidget()
                          : modal;
    // Every key but vkEscape is sent as Return.
    QTest::keyClick(target, key == vkEscape ? Qt::Key_Escape : Qt::Key_Return);
}

TWSRect ActiveModalWindowBounds()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return {};
    QRect r = modal->frameGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

void CloseActiveModalWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return;
    // Clicking OK runs what is connected to the button, as a user's click would. Other dialogs end
    // with result 0, and a plain modal widget is just closed.
    if (auto* ok = modal->findChild<QPushButton*>("IDOK"); ok != nullptr && modal->objectName() == "TaskDialog")
        ok->click();
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(0);
    else
        modal->close();
}
