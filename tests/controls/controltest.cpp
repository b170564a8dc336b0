/*
 * Sets test hooks for as long as a guard object lives, and reaches from a control to its Qt
 * widget, so that tests can check focus, keys and windows on Qt's side.
 */
#include "tests/controls/controltest.h"

#include "platform/ui/qt/qtnativetesting.h"
#include "platform/ui/templateloader.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TTestTemplate::TTestTemplate(std::string className, const std::string& text) : className_(std::move(className))
{
    SetTemplateSourceForTesting(className_, text);
}

TTestTemplate::~TTestTemplate() { SetTemplateSourceForTesting(className_, std::nullopt); }

TMessageBoxRecorder::TMessageBoxRecorder()
{
    // The hook holds this recorder's address, so the destructor has to take it off before Requests
    // is gone.
    SetMessageBoxHook([this](const TMessageBoxRequest& request) {
        Requests.push_back(request);
        return mrOk;
    });
}

TMessageBoxRecorder::~TMessageBoxRecorder() { SetMessageBoxHook({}); }

void ShowActive(TCustomForm* form)
{
    form->Show();
    QWidget* window = Native(form);
    window->activateWindow();
    // A failed ASSERT leaves this helper only; the calling test runs on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << form->GetName();
}

QWidget* Native(TControl* control) { return NativeWidgetForTesting(control->GetHandle()); }

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the focus";
    QTest::keyClick(target, key, modifiers);
}

TWinControl* QtFocusedControl(TCustomForm* form)
{
    QWidget* focused = QApplication::focusWidget();
    // HandleAllocated comes first, so GetHandle is asked only of controls that have a handle.
    for (TWinControl* control : form->TabSequence())
        if (control->HandleAllocated() && Native(control) == focused)
            return control;
    return nullptr;
}
