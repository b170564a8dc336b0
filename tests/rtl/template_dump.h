#pragma once
// A parsed template written out one line per object and property, indented by
// depth, with kinds and source lines, so a test can state a whole tree at once.

#include <string>

#include "platform/rtl/templates.h"

std::string DumpTemplate(const TTemplateObject& root);
