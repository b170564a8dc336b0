#pragma once
// The variants of a catalogue and the option sets that the tests of the
// entry options and of the check run over.

#include <cstddef>
#include <string>
#include <vector>

#include "convert/ConversionOptions.h"

// `lf` with each LF replaced by `lineBreak`.
inline std::string WithBreaks(const std::string& lf, const char* lineBreak)
{
    std::string text;
    for (const char c : lf)
        text += c == '\n' ? std::string(lineBreak) : std::string(1, c);
    return text;
}

// Every other c-format entry marked no-c-format: the counter runs on
// through the entries kept.
inline std::string WithEveryOtherNoCFormat(std::string text)
{
    bool mark = false;
    for (std::size_t at = text.find(", c-format"); at != std::string::npos; at = text.find(", c-format", at + 3))
        if ((mark = !mark))
            text.replace(at, 10, ", no-c-format");
    return text;
}

// Each line break, each form of positional, and the entry options alone
// and together; with `withLineByLine`, without entry options too.
inline std::vector<TConversionOptions> OptionSets(bool withLineByLine)
{
    std::vector<TConversionOptions> sets;
    for (const TLineBreaks lineBreaks : {TLineBreaks::lbCrLf, TLineBreaks::lbLf})
        for (const TPositionalForms positional : {TPositionalForms::pfKept, TPositionalForms::pfNumbered})
            for (const auto& [keep, flags] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
                if (!keep && !flags && !withLineByLine)
                    continue;
                TConversionOptions& options = sets.emplace_back();
                options.positional = positional;
                options.lineBreaks = lineBreaks;
                options.keepNoCFormat = keep;
                options.formatFlags = flags;
            }
    return sets;
}
