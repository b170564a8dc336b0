#pragma once
// The Qt application object behind TApplication (qtapplication.cpp).

#include "platform/ui/ws/wsforms.h"

TWSApplication& QtApplication();
