#pragma once
// The program's units with start-up or shut-down steps, in dependency order.

#include <span>

#include "platform/rtl/modules.h"

std::span<const TModuleSteps> OrdinexModules();
