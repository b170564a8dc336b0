// Labels, push buttons and one-line edits on QLabel, QPushButton and QLineEdit.
#include "platform/ui/qt/qtwscontrols.h"
#include "platform/ui/ws/wsstdctrls.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Shows a caption the way the platform does: "&N" underlines N, "&&" is one ampersand.
// Qt draws mnemonics only for labels with a buddy and then binds its own shortcut; the
// form handles accelerators itself, so the underline is drawn as rich text instead.
void ShowCaption(QLabel* label, const QString& caption)
{
    QString plain, rich;
    bool marked = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar c = caption[i];
        if (c == u'&' && i + 1 < caption.size()) {
            c = caption[++i];
            if (c != u'&' && !marked) {
                marked = true;
                plain += c;
                rich += QStringLiteral("<u>") + QString(c).toHtmlEscaped() + QStringLiteral("</u>");
                continue;
            }
        }
        plain += c;
        rich += QString(c).toHtmlEscaped();
    }
    if (marked) {
        label->setTextFormat(Qt::RichText);
        label->setText(QStringLiteral("<span style=\"white-space:pre\">") + rich + QStringLiteral("</span>"));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(plain);
    }
}

class TQtLabel final : public TQtControl<TWSLabel, QLabel> {
public:
    TQtLabel(TWSControl* parent, TWSControlEvents& events)
        : TQtControl(new QLabel(WidgetOf(parent)), events, QPalette::WindowText, QPalette::Window, false)
    {
        widget()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget()->setFocusPolicy(Qt::NoFocus);
    }
    void SetText(const std::string& text) override { ShowCaption(widget(), ToQString(text)); }
    void SetTabStop(bool) override {} // labels never take the focus
    TWSSize TextSize() const override
    {
        QSize size = widget()->sizeHint();
        return {size.width(), size.height()};
    }
};

class TQtButton final : public TQtControl<TWSButton, QPushButton> {
public:
    TQtButton(TWSControl* parent, TWSControlEvents& events)
        : TQtControl(new QPushButton(WidgetOf(parent)), events, QPalette::ButtonText, QPalette::Button, false)
    {
        widget()->setAutoDefault(false);
        QObject::connect(widget(), &QPushButton::clicked, widget(), [this] { Deliver([this] { events_.WSClicked(); }); });
    }
    void SetText(const std::string& text) override
    {
        widget()->setText(ToQString(text));
        widget()->setShortcut(QKeySequence()); // keep the underline, the form handles Alt+letter
    }
    void SetColor(TColor) override {} // buttons keep the desktop's face
    void SetDefault(bool isDefault) override { widget()->setDefault(isDefault); }
};

class TQtEdit final : public TQtControl<TWSEdit, QLineEdit> {
public:
    TQtEdit(TWSControl* parent, TWSControlEvents& events)
        : TQtControl(new QLineEdit(WidgetOf(parent)), events, QPalette::Text, QPalette::Base, false)
    {
        QObject::connect(widget(), &QLineEdit::textEdited, widget(), [this](const QString& text) {
            Deliver([&] { events_.WSTextEdited(FromQString(text)); });
        });
    }
    void SetText(const std::string& text) override
    {
        QString value = ToQString(text);
        if (widget()->text() != value) // setting it again would move the caret
            widget()->setText(value);
    }
    void SetReadOnly(bool readOnly) override { widget()->setReadOnly(readOnly); }
    void SelectAll() override { widget()->selectAll(); }
};

class TQtStdCtrls final : public TWSStdCtrls {
public:
    std::unique_ptr<TWSLabel> CreateLabel(TWSControl* parent, TWSControlEvents& events) override
    {
        return std::make_unique<TQtLabel>(parent, events);
    }
    std::unique_ptr<TWSButton> CreateButton(TWSControl* parent, TWSControlEvents& events) override
    {
        return std::make_unique<TQtButton>(parent, events);
    }
    std::unique_ptr<TWSEdit> CreateEdit(TWSControl* parent, TWSControlEvents& events) override
    {
        return std::make_unique<TQtEdit>(parent, events);
    }
};

} // namespace

TWSStdCtrls& WSStdCtrls()
{
    static TQtStdCtrls stdctrls;
    return stdctrls;
}
