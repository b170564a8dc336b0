#pragma once
// Whether a catalogue string reads as a strftime date or time format
// ("%d.%m.%Y", "%a %d %b %H:%M"): the renumbering would turn its day of the
// month, %d, into an argument number.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/Placeholders.h"

// Read line by line, over a string's keyword line and its continuation lines.
class TDateFormatReading {
public:
    // One line's quoted part (from its first '"') and the placeholders
    // PlaceholdersOf finds on the line; `line` numbers it.
    void Add(std::string_view quoted, const std::vector<TPlaceholder>& placeholders, std::size_t line);

    // A %d beside two other strftime conversions, or beside one where no
    // word is written, and nothing printf alone would take (%s, %lu, ...);
    // words of four letters or more make it a sentence.
    bool ReadsAsDateFormat() const;
    std::size_t DayLine() const { return dayLine_; } // the line of its first %d
    std::string Conversions() const;                 // "%m, %Y"

private:
    std::size_t dayLine_ = 0;
    std::vector<std::string> conversions_; // distinct, as written
    bool printfOnly_ = false;              // a placeholder no date format has
    bool letters_ = false;                 // text outside the conversions
    bool word_ = false;                    // a run of four ASCII letters or more
    std::size_t letterRun_ = 0;
};
