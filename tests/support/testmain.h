#pragma once
// The main of the test programs that build real forms: one offscreen application for
// the whole run, started as the program starts it, after the given units' start-up
// steps; the forms, Qt and the units' shut-down steps go at the end.

#include <span>

#include "platform/rtl/modules.h"

int RunTestsInApplication(int argc, char** argv, std::span<const TModuleSteps> modules);
