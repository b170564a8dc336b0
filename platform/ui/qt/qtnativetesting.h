#pragma once
// Test access to the Qt widget behind a control, for QTest's keys and clicks. The
// control's native is made now if it has none yet.

class QWidget;
class TControl;

QWidget* NativeWidgetForTesting(TControl* control);
