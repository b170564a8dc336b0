#pragma once
// The positional forms %N$s, %N$d and %N$c (N a decimal number from 1, no
// sign, no leading zero), which the renumbering can turn into %N.

#include <cstddef>

#include "convert/CatalogueRule.h"

enum class TPositionalForms {
    pfKept,     // left as they are, as %5d and %ld are
    pfNumbered, // %N$s becomes %N
};

// The length of the positional form that begins with the '%' at `percent`,
// or 0 where there is none.
inline std::size_t PositionalFormLength(const char* percent, const char* end)
{
    const char* at = percent + 1;
    if (at == end || *at < '1' || *at > '9')
        return 0;
    while (at != end && *at >= '0' && *at <= '9')
        ++at;
    if (end - at < 2 || at[0] != '$' || !IsRenumberedLetter(at[1]))
        return 0;
    return static_cast<std::size_t>(at + 2 - percent);
}
