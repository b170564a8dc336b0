// Forms on top-level QWidgets. Keys pressed in a form's window go to the form before the
// focused widget sees them (an application-wide event filter), because Tab order, the
// default and cancel buttons and accelerators are the layer's own.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QResizeEvent>

#include "platform/rtl/sysutils.h"
#include "platform/ui/qt/qtapplication.h"
#include "platform/ui/qt/qtwscontrols.h"

namespace {

// The top-level widget of a form; it tells the form about its close box and about
// moves and resizes the window manager or the user made.
class TQtWindowWidget final : public QWidget {
public:
    explicit TQtWindowWidget(TWSControlEvents& events) : QWidget(nullptr, Qt::Window), events_(events) {}
    TWSControlEvents& Events() const { return events_; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore(); // the form decides: it hides itself
        Deliver([this] { events_.WSCloseRequested(); });
    }
    void moveEvent(QMoveEvent* event) override
    {
        if (event->spontaneous())
            ReportBounds();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        if (event->spontaneous())
            ReportBounds();
    }

private:
    void ReportBounds()
    {
        Deliver([this] { events_.WSBoundsChanged({x(), y(), width(), height()}); });
    }

    TWSControlEvents& events_;
};

bool ToWSKey(const QKeyEvent* event, TWSKey& key)
{
    int code = event->key();
    Qt::KeyboardModifiers modifiers = event->modifiers();
    key.shift = modifiers.testFlag(Qt::ShiftModifier) || code == Qt::Key_Backtab;
    key.ctrl = modifiers.testFlag(Qt::ControlModifier);
    key.alt = modifiers.testFlag(Qt::AltModifier);
    if (code == Qt::Key_Return || code == Qt::Key_Enter)
        key.key = vkReturn;
    else if (code == Qt::Key_Escape)
        key.key = vkEscape;
    else if (code == Qt::Key_Tab || code == Qt::Key_Backtab)
        key.key = vkTab;
    else if (key.alt && code >= Qt::Key_A && code <= Qt::Key_Z)
        key.key = 'A' + (code - Qt::Key_A);
    else if (key.alt && code >= Qt::Key_0 && code <= Qt::Key_9)
        key.key = '0' + (code - Qt::Key_0);
    else
        return false; // typing goes straight to the focused widget
    return true;
}

// Offers keys to the form whose window they were pressed in. ShortcutOverride asks only
// whether the form wants the key (so no Qt shortcut takes it); the key press performs it.
class TQtKeyRouter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        bool press = event->type() == QEvent::KeyPress;
        if ((!press && event->type() != QEvent::ShortcutOverride) || !watched->isWidgetType())
            return false;
        auto* window = dynamic_cast<TQtWindowWidget*>(static_cast<QWidget*>(watched)->window());
        TWSKey key;
        if (!window || !ToWSKey(static_cast<QKeyEvent*>(event), key))
            return false;
        bool handled = false;
        Deliver([&] { handled = press ? window->Events().WSDialogKey(key) : window->Events().WSWantsDialogKey(key); });
        if (handled)
            event->accept();
        return handled;
    }
};

void InstallKeyRouter()
{
    static QPointer<TQtKeyRouter> router;
    if (!router) {
        router = new TQtKeyRouter(qApp);
        qApp->installEventFilter(router);
    }
}

// Flags for a border style: dialogs and fixed windows get a close box only.
Qt::WindowFlags WindowFlagsFor(TBorderStyle style)
{
    switch (style) {
    case bsNone:
        return Qt::Window | Qt::FramelessWindowHint;
    case bsDialog:
    case bsSingle:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
    case bsToolWindow:
    case bsSizeToolWin:
        return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    case bsSizeable:
        break;
    }
    return Qt::Window;
}

class TQtWindow final : public TQtControl<TWSWindow, TQtWindowWidget> {
public:
    explicit TQtWindow(TWSControlEvents& events)
        : TQtControl(new TQtWindowWidget(events), events, QPalette::WindowText, QPalette::Window, true)
    {
        InstallKeyRouter();
    }

    void SetBounds(const TWSRect& r) override
    {
        bounds_ = r;
        QtWidget()->move(r.left, r.top);
        ApplySize();
    }
    void SetText(const std::string& text) override { QtWidget()->setWindowTitle(ToQString(text)); }
    // The frame a window manager adds is not known before the window is mapped (and then
    // the manager places the window itself): the client area is centred.
    TWSSize FrameSize() const override { return {bounds_.width, bounds_.height}; }
    // Qt draws in device-independent pixels and scales them to the screen itself.
    int PixelsPerInch() const override { return 96; }
    void SetTabStop(bool) override {}
    void SetFocus(TWSFocusReason) override { Activate(); }
    void SetBorderStyle(TBorderStyle style) override
    {
        bool shown = QtWidget()->isVisible();
        fixed_ = FixedSizeBorder(style);
        QtWidget()->setWindowFlags(WindowFlagsFor(style)); // hides the window
        ApplySize();
        if (shown)
            QtWidget()->show();
    }
    void Activate() override
    {
        QtWidget()->raise();
        QtWidget()->activateWindow();
    }
    // The focus chain of the tab stops (Qt leaves out widgets that take no focus), and the
    // order of each parent's children, which assistive tools follow: raised in Tab order,
    // the first ends lowest, first among its siblings.
    void SetTabChain(const std::vector<TWSControl*>& chain) override
    {
        for (std::size_t i = 1; i < chain.size(); ++i)
            QWidget::setTabOrder(WidgetOf(chain[i - 1]), WidgetOf(chain[i]));
        for (TWSControl* control : chain)
            WidgetOf(control)->raise();
    }

private:
    void ApplySize()
    {
        if (fixed_) {
            QtWidget()->setFixedSize(bounds_.width, bounds_.height);
            return;
        }
        QtWidget()->setMinimumSize(0, 0);
        QtWidget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QtWidget()->resize(bounds_.width, bounds_.height);
    }

    TWSRect bounds_;
    bool fixed_ = false;
};

class TQtForms final : public TWSForms {
public:
    std::unique_ptr<TWSWindow> CreateFormWindow(TWSControlEvents& events) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw Exception("A window was asked for before the application was initialised");
        return std::make_unique<TQtWindow>(events);
    }
    TWSApplication& Application() override { return QtApplication(); }
};

} // namespace

TWSForms& WSForms()
{
    static TQtForms forms;
    return forms;
}
