/*
 * Builds a modal message window from a filled-in content struct and reports which button closed
 * it. The constructor lays out an optional icon beside an optional heading and the content text,
 * then has addButtons make a row of push buttons from the flag bits. A click ends the dialog with
 * that button's ID as its result. While the row is built, escapeResult_ picks up the answer that
 * reject() gives later, so the buttons must exist before the dialog can be dismissed.
 */
#include "platform/stubs/comctl32/taskdialogwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/stubs/comctl32/commctrl.h"

namespace {

// Ties one flag bit to the result it yields, the object name its button gets and its caption,
// where "&" marks the shortcut letter.
struct TCommonButton {
    int flag;
    int id;
    const char* name;
    const char* text;
};

// In the order Windows lays them out.
constexpr TCommonButton commonButtons[] = {
    {TDCBF_OK_BUTTON, IDOK, "IDOK", "OK"},
    {TDCBF_YES_BUTTON, IDYES, "IDYES", "&Yes"},
    {TDCBF_NO_BUTTON, IDNO, "IDNO", "&No"},
    {TDCBF_RETRY_BUTTON, IDRETRY, "IDRETRY", "&Retry"},
    {TDCBF_CANCEL_BUTTON, IDCANCEL, "IDCANCEL", "Cancel"},
    {TDCBF_CLOSE_BUTTON, IDCLOSE, "IDCLOSE", "&Close"},
};

QLabel* AddLabel(QWidget* parent, QBoxLayout* layout, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Caller text is shown literally; automatic detection could otherwise take something like
    // "<b>" for markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    return label;
}

} // namespace

TTaskDialogWindow::TTaskDialogWindow(QWidget* owner, const TTaskDialogContent& what) : QDialog(owner)
{
    setObjectName(QStringLiteral("TaskDialog"));
    setWindowTitle(what.windowTitle);
    setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    layout->addLayout(body);
    int margin = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    // A style may report -1 for this metric, so at least 6 is used and the gap never falls below
    // 12 pixels.
    body->setSpacing(2 * std::max(margin, 6));

    if (!what.icon.isNull()) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("icon"));
        int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(what.icon.pixmap(size, size));
        body->addWidget(icon, 0, Qt::AlignTop);
    }

    auto* texts = new QVBoxLayout;
    body->addLayout(texts, 1);
    if (!what.mainInstruction.isEmpty()) {
        QLabel* instruction = AddLabel(this, texts, "mainInstruction", what.mainInstruction);
        QFont larger = instruction->font();
        larger.setPointSizeF(larger.pointSizeF() * 1.33);
        instruction->setFont(larger);
    }
    QLabel* content = AddLabel(this, texts, "content", what.content);
    content->setMinimumWidth(content->fontMetrics().averageCharWidth() * 40);
    texts->addStretch();

    addButtons(what.commonButtons);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TTaskDialogWindow::addButtons(int flags)
{
    if (flags == 0)
        flags = TDCBF_OK_BUTTON;
    auto* row = new QHBoxLayout;
    row->addStretch();
    bool first = true;
    for (const TCommonButton& b : commonButtons) {
        if ((flags & b.flag) == 0)
            continue;
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // Copied so that the click handler holds the number itself and not a reference to the loop
        // variable.
        int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
        row->addWidget(button);
        // The first button present takes Enter and the focus: with the Yes and No flags set, that
        // is Yes.
        if (first) {
            button->setDefault(true);
            button->setFocus();
            first = false;
        }
        // Cancel is taken whenever present, while Close counts only if nothing was recorded before
        // it. Cancel comes earlier in the table, so it wins when both are shown.
        if (b.id == IDCANCEL || (b.id == IDCLOSE && escapeResult_ == 0))
            escapeResult_ = b.id;
    }
    // QLayout has no addLayout; the cast holds because the constructor installed a QVBoxLayout
    // before calling this.
    static_cast<QBoxLayout*>(layout())->addLayout(row);
}

void TTaskDialogWindow::reject()
{
    // Zero means that neither Cancel nor Close was added, and the dialog then stays open.
    if (escapeResult_ != 0)
        done(escapeResult_);
}
