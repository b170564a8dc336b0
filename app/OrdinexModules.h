#pragma once
// The program's units with start-up or shut-down steps, in dependency order.

#include "platform/rtl/modules.h"

#include <span>

std::span<const TModuleSteps> OrdinexModules();
