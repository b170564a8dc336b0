#pragma once
// For the window tests that look at what only Qt has (its focus frames, accessibility
// and drag events): the Qt widget behind a control, and Qt's own keys. Linux only; the
// other window tests go through tests/support/nativetest.h.

#include <Qt>

#include "tests/support/nativetest.h"

class QWidget;

QWidget* Native(TControl* control);
// Presses a key where Qt's keyboard focus is, as a user would.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
