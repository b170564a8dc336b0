#pragma once
// Message formatting: each "%s" of the pattern takes the next argument.

#include <initializer_list>
#include <string>
#include <string_view>

// Any other '%' is kept as it is, and so is a "%s" left without an argument.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
