#pragma once
// The bytes of a whole file.

#include "platform/rtl/blockarray.h"

using TByteBuffer = TBlockArray<char>;
