#pragma once
// Checking a catalogue before or after conversion: whether converting it
// would change it, and the entries whose placeholders the renumbering would
// give another meaning.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ConversionOptions.h"
#include "convert/ConvertTranslationFile.h"
#include "convert/PositionalForms.h"

struct TCheckFinding {
    enum class TKind {
        fkNotConverted, // converting the catalogue would change it
        fkWarning,      // at a line
        fkNote,         // for information only
    };
    TKind kind;
    std::size_t line; // of a warning, from 1; 0 for the catalogue as a whole
    std::string text;
};

// Findings are given as they are found: the warnings by line, then whether
// the catalogue is converted, then the note. A catalogue that is its own
// conversion has none at all. Lines are found and numbered as the
// conversion finds them, entries are read as the counter runs, and obsolete
// entries (#~) and comments are not looked at.
using TFindingSink = std::function<void(const TCheckFinding&)>;
void CheckCatalogue(std::string_view text, TPositionalForms positional, const TFindingSink& sink);

// The same, collected.
std::vector<TCheckFinding> CheckCatalogue(std::string_view text, TPositionalForms positional);

// The same, with whether it is converted judged by what converting it with
// `options` (its line breaks and format flags too) would change.
void CheckCatalogue(std::string_view text, const TConversionOptions& options, const TFindingSink& sink);
std::vector<TCheckFinding> CheckCatalogue(std::string_view text, const TConversionOptions& options);

// The same for a file or standard input, read as the conversion reads it.
// Raises EFOpenError or EReadError before any finding is given.
void CheckCatalogueFile(const TCatalogueFile& file, const TConversionOptions& options, const TFindingSink& sink);
