#pragma once
// The message loop behind TApplication (win32application.cpp).

#include "platform/ui/ws/wsforms.h"

TWSApplication& Win32Application();
