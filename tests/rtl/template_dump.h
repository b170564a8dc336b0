#pragma once
// A parsed template written out one line per object and property, indented by
// depth, with kinds and source lines, so a test can state a whole tree at once.

#include "platform/rtl/templates.h"

#include <string>

std::string DumpTemplate(const TTemplateObject& root);
