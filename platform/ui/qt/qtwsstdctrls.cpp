// Labels, push buttons and one-line edits on QLabel, QPushButton and QLineEdit.
#include <QDropEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QValidator>
#include <algorithm>

#include "platform/ui/qt/qtwscontrols.h"
#include "platform/ui/ws/wsstdctrls.h"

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
        QtWidget()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QtWidget()->setFocusPolicy(Qt::NoFocus);
    }
    void SetText(const std::string& text) override { ShowCaption(QtWidget(), ToQString(text)); }
    void SetTabStop(bool) override {} // labels never take the focus
    TWSSize TextSize() const override
    {
        QSize size = QtWidget()->sizeHint();
        return {size.width(), size.height()};
    }
};

class TQtButton final : public TQtControl<TWSButton, QPushButton> {
public:
    TQtButton(TWSControl* parent, TWSControlEvents& events)
        : TQtControl(new QPushButton(WidgetOf(parent)), events, QPalette::ButtonText, QPalette::Button, false)
    {
        QtWidget()->setAutoDefault(false);
        QObject::connect(QtWidget(), &QPushButton::clicked, QtWidget(),
                         [this] { Deliver([this] { events_.WSClicked(); }); });
    }
    void SetText(const std::string& text) override
    {
        QtWidget()->setText(ToQString(text));
        QtWidget()->setShortcut(QKeySequence()); // keep the underline, the form handles Alt+letter
    }
    void SetColor(TColor) override {} // buttons keep the desktop's face
    void SetDefault(bool isDefault) override { QtWidget()->setDefault(isDefault); }
};

// The path of the one local file a drag carries; empty for anything else (text, several
// files, remote addresses).
QString DroppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    return urls.size() == 1 && urls.front().isLocalFile() ? urls.front().toLocalFile() : QString();
}

// A one-line field keeps the first line of a text pasted or dropped into it, as the
// system's edit does: the inserted text ends at the caret, and what came after it stays.
class TFirstLineValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        qsizetype lineBreak = input.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
        if (lineBreak >= 0) {
            qsizetype insertedEnd = std::max<qsizetype>(pos, lineBreak);
            // Any line break left after the caret is cut as well.
            QString rest = input.mid(insertedEnd);
            qsizetype restBreak = rest.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
            input = input.left(lineBreak) + (restBreak >= 0 ? rest.left(restBreak) : rest);
            pos = static_cast<int>(lineBreak);
        }
        return Acceptable;
    }
};

class TQtEdit final : public TQtControl<TWSEdit, QLineEdit> {
public:
    TQtEdit(TWSControl* parent, TWSControlEvents& events)
        : TQtControl(new QLineEdit(WidgetOf(parent)), events, QPalette::Text, QPalette::Base, false)
    {
        QtWidget()->setValidator(new TFirstLineValidator(QtWidget()));
        QObject::connect(QtWidget(), &QLineEdit::textEdited, QtWidget(),
                         [this](const QString& text) { Deliver([&] { events_.WSTextEdited(FromQString(text)); }); });
    }
    void SetText(const std::string& text) override
    {
        QString value = ToQString(text);
        if (QtWidget()->text() != value) // setting it again would move the caret
            QtWidget()->setText(value);
    }
    void SetReadOnly(bool readOnly) override { QtWidget()->setReadOnly(readOnly); }
    void SelectAll() override { QtWidget()->selectAll(); }

protected:
    // Drags are the layer's: QLineEdit would insert whatever text comes with them.
    bool Filter(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            Take(static_cast<QDropEvent*>(event));
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (Take(drop)) {
                std::string path = FromQString(DroppedFile(drop->mimeData()));
                Deliver([&] { events_.WSFileDropped(path); });
            }
            return true;
        }
        default:
            return TQtControl::Filter(event);
        }
    }

private:
    // Accepts a drag of one local file as a copy or a link, never as a move (the source
    // would remove the file); refuses anything else.
    bool Take(QDropEvent* event) const
    {
        const Qt::DropActions offered = event->possibleActions();
        const Qt::DropAction action = offered.testFlag(Qt::CopyAction)   ? Qt::CopyAction
                                      : offered.testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                         : Qt::IgnoreAction;
        if (QtWidget()->isReadOnly() || action == Qt::IgnoreAction || DroppedFile(event->mimeData()).isEmpty()) {
            event->ignore();
            return false;
        }
        event->setDropAction(action);
        event->accept();
        return true;
    }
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
