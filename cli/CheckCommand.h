#pragma once
// ordinex-convert --check: a gate for CI and the warnings translators need.

#include <string>
#include <vector>

#include "convert/ConversionOptions.h"

// Checks each file, writing nothing but the findings on standard output, one
// a line in the form compilers use. The exit status as diff's: 0 when no
// file has a finding, 1 when one has, 2 when a file cannot be read or the
// findings cannot be written. Notes do not count.
int RunCheck(const std::vector<std::string>& files, const TConversionOptions& options);
