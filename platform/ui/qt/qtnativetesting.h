#pragma once
// Test access to the Qt widget behind a native (a control's GetHandle()), for QTest's
// keys and clicks.

class QWidget;
class TWSControl;

QWidget* NativeWidgetForTesting(TWSControl* native);
