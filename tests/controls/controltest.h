#pragma once
// Helpers of the control tests: templates for test classes, recorded message boxes,
// shown forms and keys pressed where the focus is.

#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"

#include <Qt>

#include <memory>
#include <string>
#include <vector>

class QWidget;

// Gives className the template text while it lives.
class TTestTemplate {
public:
    TTestTemplate(std::string className, const std::string& text);
    ~TTestTemplate();
    TTestTemplate(const TTestTemplate&) = delete;
    TTestTemplate& operator=(const TTestTemplate&) = delete;

private:
    std::string className_;
};

// Answers every message box with OK and keeps what each one was asked to show.
class TMessageBoxRecorder {
public:
    TMessageBoxRecorder();
    ~TMessageBoxRecorder();
    std::vector<TMessageBoxRequest> Requests;
};

// Owns a component created in a test, freed with it.
template <class T>
using TOwned = std::unique_ptr<T>;

// Shows the form and waits until its window is active (keys and focus need that).
void ShowActive(TCustomForm* form);

QWidget* Native(TControl* control);

// Presses a key where Qt's keyboard focus is, as a user would.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The control whose native has Qt's focus, among the form's windowed controls.
TWinControl* QtFocusedControl(TCustomForm* form);
