#pragma once
// Files embedded into the program at build time (templates, message texts), so
// that it needs no files beside it. Defined in the library that
// cmake/EmbedResources.cmake generates: a program links ordinex_resources.

#include <string>
#include <string_view>
#include <vector>

// Embedded resource by its path below resources/, e.g. "templates/TForm1.tmpl"; nullptr if none.
const std::string* FindResource(std::string_view name);
std::vector<std::string> ResourceNames(); // sorted
