#pragma once
// The window of the common-controls stand-in's task dialog. Built on the stack
// for one call and gone when it returns: no meta-object of its own, nothing
// static, nothing left to a later event.

#include <QDialog>
#include <QIcon>
#include <QString>

struct TTaskDialogContent {
    QString windowTitle;
    QString mainInstruction; // shown only when not empty
    QString content;
    int commonButtons = 0; // TDCBF_* flags; none shows OK
    QIcon icon;            // null: no icon
};

class TTaskDialogWindow : public QDialog {
public:
    TTaskDialogWindow(QWidget* owner, const TTaskDialogContent& what);

    // Esc and the title bar's close button answer Cancel, else Close, when
    // the dialog has that button, and do nothing otherwise.
    void reject() override;

private:
    void addButtons(int commonButtons);

    int escapeResult_ = 0;
};
