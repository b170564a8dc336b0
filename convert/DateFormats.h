#pragma once
// Whether a catalogue string reads as a strftime date or time format
// ("%d.%m.%Y", "%a %d %b %H:%M"): the renumbering would turn its day of the
// month, %d, into an argument number.

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/PositionalForms.h"

struct TDateFormat {
    bool isDateFormat = false;
    std::size_t day = 0;     // the offset of its first %d
    std::string conversions; // the others, as written: "%m, %Y"
};

// A %d beside two other strftime conversions, or beside one where no word
// is written, and nothing printf alone would take (%s, %lu, %1$d ...);
// words of four ASCII letters or more make it a sentence. `text` is a
// string's quoted lines, as the catalogue writes them.
TDateFormat ReadAsDateFormat(std::string_view text, TPositionalForms positional);
