#pragma once
// Shared by the Qt widgetset's files: conversions, and the native widget every Qt
// control is built on.

#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/ui/qt/qtstrings.h"
#include "platform/ui/ws/wscontrols.h"
#include "platform/ui/ws/wsdeliver.h"

QFont ToQFont(const TWSFont& font);
// Tab and Shift+Tab tell Qt the move was made from the keyboard: buttons then draw their
// focus frame and edits select their text, as in Qt's own dialogs.
Qt::FocusReason ToQtFocusReason(TWSFocusReason reason);
// Sets a colour role of the widget's palette; system colours come from the desktop's
// palette, clNone and clDefault leave the role alone.
void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, TColor color);

// What every Qt native is, whatever seam interface it implements.
class TQtNative {
public:
    virtual ~TQtNative() = default;
    virtual QWidget* Widget() const = 0;
};

QWidget* WidgetOf(TWSControl* control);

// An event filter on one widget, handing its events to a function (true: eaten).
class TQtEventHook : public QObject {
public:
    TQtEventHook(QWidget* widget, std::function<bool(QEvent*)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QEvent*)> handler_;
};

// The operations every control shares, on a widget of type W implementing Interface.
// TextRole and BackRole are the palette roles the font colour and Color go to; Fill
// paints the background (containers and windows), others let their parent show through.
template <class Interface, class W> class TQtControl : public Interface, public TQtNative {
public:
    TQtControl(W* widget, TWSControlEvents& events, QPalette::ColorRole textRole, QPalette::ColorRole backRole,
               bool fill)
        : widget_(widget), events_(events), textRole_(textRole), backRole_(backRole)
    {
        widget->setAutoFillBackground(fill);
        hook_ = new TQtEventHook(widget, [this](QEvent* event) { return Filter(event); });
    }
    ~TQtControl() override
    {
        delete hook_.data(); // no more reports while the widget goes
        if (widget_) {
            widget_->disconnect();
            delete widget_.data();
        }
    }

    QWidget* Widget() const override { return widget_.data(); }

    void SetBounds(const TWSRect& r) override { widget_->setGeometry(r.left, r.top, r.width, r.height); }
    void SetVisible(bool visible) override { widget_->setVisible(visible); }
    void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }
    void SetFont(const TWSFont& font) override
    {
        widget_->setFont(ToQFont(font));
        SetPaletteColor(widget_.data(), textRole_, font.color);
    }
    void SetColor(TColor color) override { SetPaletteColor(widget_.data(), backRole_, color); }
    void SetTabStop(bool tabStop) override { widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }
    void SetFocus(TWSFocusReason reason) override { widget_->setFocus(ToQtFocusReason(reason)); }
    bool Focused() const override { return widget_->hasFocus(); }
    void SetAccessibleName(const std::string& name) override { widget_->setAccessibleName(ToQString(name)); }

protected:
    virtual bool Filter(QEvent* event)
    {
        if (event->type() == QEvent::FocusIn)
            Deliver([this] { events_.WSFocusIn(); });
        return false;
    }

    W* QtWidget() const { return widget_.data(); } // the widget as its own Qt class

    QPointer<W> widget_;
    TWSControlEvents& events_;

private:
    QPointer<TQtEventHook> hook_;
    QPalette::ColorRole textRole_, backRole_;
};
