// Controls on Qt widgets: conversions between the layer's values and Qt's, the shared
// native widget, and plain containers.
#include "platform/ui/qt/qtwscontrols.h"

#include <QApplication>

#include "platform/ui/qt/qtnativetesting.h"

// A height of 0 becomes 1 pixel, because Qt refuses a pixel size below 1; TFont's default of -11
// gives 11. A QFont holds no colour, so TQtControl::SetFont sends that through the palette.
QFont ToQFont(const TWSFont& font)
{
    QFont result(ToQString(font.name));
    // Negative heights are the character height, positive ones the cell height.
    result.setPixelSize(std::max(1, font.height < 0 ? -font.height : font.height));
    TFontStyles style = font.style;
    result.setBold(style.Contains(fsBold));
    result.setItalic(style.Contains(fsItalic));
    result.setUnderline(style.Contains(fsUnderline));
    result.setStrikeOut(style.Contains(fsStrikeOut));
    return result;
}

Qt::FocusReason ToQtFocusReason(TWSFocusReason reason)
{
    switch (reason) {
    case TWSFocusReason::Tab:
        return Qt::TabFocusReason;
    case TWSFocusReason::Backtab:
        return Qt::BacktabFocusReason;
    case TWSFocusReason::Accelerator:
        return Qt::ShortcutFocusReason;
    case TWSFocusReason::Other:
        break;
    }
    return Qt::OtherFocusReason;
}

namespace {

// The desktop palette's role for each system colour index (clScrollBar = 0 ... clInfoBk = 24).
constexpr QPalette::ColorRole kSystemRoles[] = {
    QPalette::Button,
    QPalette::Window,
    QPalette::Highlight,
    QPalette::Window,
    QPalette::Window,
    QPalette::Base,
    QPalette::Shadow,
    QPalette::WindowText,
    QPalette::WindowText,
    QPalette::HighlightedText,
    QPalette::Window,
    QPalette::Window,
    QPalette::Dark,
    QPalette::Highlight,
    QPalette::HighlightedText,
    QPalette::Window,
    QPalette::Dark,
    QPalette::PlaceholderText,
    QPalette::ButtonText,
    QPalette::WindowText,
    QPalette::Light,
    QPalette::Shadow,
    QPalette::Midlight,
    QPalette::ToolTipText,
    QPalette::ToolTipBase,
};

QColor ToQColor(TColor color)
{
    // The invalid QColor stands for "no colour given": SetPaletteColor tests for it and leaves the
    // role as it was.
    if (color == clNone || color == clDefault)
        return {};
    if (IsSystemColor(color)) {
        // The order of kSystemRoles must follow the system colour indices: clBtnFace, index 15,
        // gives Window. An index past the table also gives Window.
        auto index = static_cast<std::size_t>(SystemColorIndex(color));
        QPalette::ColorRole role = index < std::size(kSystemRoles) ? kSystemRoles[index] : QPalette::Window;
        return QApplication::palette().color(QPalette::Active, role);
    }
    // TColor keeps red in its lowest byte and blue in its third: clNavy, 0x800000, gives red 0,
    // green 0, blue 128.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace

void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, TColor color)
{
    QColor c = ToQColor(color);
    if (!c.isValid())
        return;
    // Changing one role in a copy of the widget's own palette keeps the roles set by earlier
    // calls, so font colour and background do not undo each other.
    QPalette palette = widget->palette();
    // Disabled widgets keep the desktop's look.
    palette.setColor(QPalette::Active, role, c);
    palette.setColor(QPalette::Inactive, role, c);
    widget->setPalette(palette);
}

QWidget* WidgetOf(TWSControl* control)
{
    // TWSControl and TQtNative are separate bases of a native, hence the cast at run time. The
    // result is null for a null control, and for a native whose widget Qt has already deleted.
    auto* native = dynamic_cast<TQtNative*>(control);
    return native ? native->Widget() : nullptr;
}

// The hook is a child of the widget it watches, so it cannot outlive it; TQtControl's destructor
// deletes it earlier to stop the reports first.
TQtEventHook::TQtEventHook(QWidget* widget, std::function<bool(QEvent*)> handler)
    : QObject(widget), handler_(std::move(handler))
{
    widget->installEventFilter(this);
}

bool TQtEventHook::eventFilter(QObject* watched, QEvent* event) { return watched == parent() && handler_(event); }

namespace {

class TQtContainer final : public TQtControl<TWSControl, QWidget> {
public:
    // Without a parent native, WidgetOf gives null and the QWidget is made with no parent.
    TQtContainer(TWSControl* parent, TWSControlEvents& events)
        : TQtControl(new QWidget(WidgetOf(parent)), events, QPalette::WindowText, QPalette::Window, true)
    {}
    void SetText(const std::string&) override {} // a container shows no text
    // Not reached by Tab, but SetFocus and accelerators may still give it the focus.
    void SetTabStop(bool tabStop) override { QtWidget()->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus); }
};

class TQtControls final : public TWSControls {
public:
    std::unique_ptr<TWSControl> CreateContainer(TWSControl* parent, TWSControlEvents& events) override
    {
        return std::make_unique<TQtContainer>(parent, events);
    }
};

} // namespace

TWSControls& WSControls()
{
    static TQtControls controls;
    return controls;
}

QWidget* NativeWidgetForTesting(TWSControl* native) { return WidgetOf(native); }
