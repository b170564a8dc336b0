#pragma once
// The placeholders of one line, as the renumbering and printf see them.

#include <string_view>
#include <vector>

#include "convert/PositionalForms.h"

struct TPlaceholder {
    enum class TKind {
        pkRenumbered, // replaced by the renumbering: %s, %d, %c (and %N$s with pfNumbered)
        pkPositional, // another printf form with an argument number: %2$s, %1$5d
        pkOther,      // another printf form the renumbering leaves: %5d, %lu, %x
    };
    TKind kind;
    std::string_view text;   // as written, from its '%'
    char letter;             // the conversion: 's' for "%2$s", 'u' for "%lu"
    std::string_view number; // the argument number of a positional form, "2" for "%2$s"
};

// Left to right. A '%' that pairs with a following d, c or s is a placeholder
// whatever comes before it, as the renumbering has it ("%%s" holds "%s");
// otherwise "%%" is a literal percent, as for printf.
std::vector<TPlaceholder> PlaceholdersOf(std::string_view line, TPositionalForms positional);
// The same, in `found` (emptied first), so that its room serves line after line.
void PlaceholdersOf(std::string_view line, TPositionalForms positional, std::vector<TPlaceholder>& found);
