/*
 * Builds the result in one left-to-right pass over the pattern, so a "%s" inside an argument is
 * copied, not expanded.
 */
#include "platform/rtl/format.h"

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string result;
    auto arg = args.begin();
    std::size_t from = 0;
    for (std::size_t at = pattern.find("%s"); at != std::string_view::npos && arg != args.end();
         at = pattern.find("%s", from)) {
        result.append(pattern, from, at - from).append(*arg++);
        from = at + 2;
    }
    // With no arguments this copies the whole pattern.
    result.append(pattern, from);
    return result;
}
