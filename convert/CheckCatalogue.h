#pragma once
// Checking a catalogue before or after conversion: whether converting it
// would change it, and the entries whose placeholders the renumbering would
// give another meaning.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/CatalogueFile.h"
#include "convert/ConversionOptions.h"
#include "convert/PositionalForms.h"

struct TCheckFinding {
    enum class TKind {
        fkNotConverted, // converting the catalogue would change it
        fkWarning,      // at a line
        fkNote,         // for information only
    };
    TKind kind;
    std::uint64_t line; // of a warning, from 1; 0 for the catalogue as a whole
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

// The same given a piece of the text at a time, the catalogue ending at
// Finish: only the line or field being read is kept. With options, judged
// converted or not as converting with them would leave it; with a count of
// the lines converting it would change, and the first, by those in place of
// the pass's own.
class TStreamedCheck {
public:
    TStreamedCheck(TPositionalForms positional, const TFindingSink& sink);
    TStreamedCheck(const TConversionOptions& options, const TFindingSink& sink);
    TStreamedCheck(TPositionalForms positional, const TFindingSink& sink, std::uint64_t changedLines,
                   std::uint64_t firstChanged);
    ~TStreamedCheck();
    void Feed(std::string_view piece);
    void Finish();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

// The pieces a file is read in: small enough to be still in the
// processor's cache when the lines are cut from them.
constexpr std::size_t kCheckPiece = std::size_t{256} << 10;

// The same for a file or standard input, read `piece` bytes at a time.
// Raises EFOpenError before any finding is given, and EReadError when a
// read fails, after the findings of the text read before.
void CheckCatalogueFile(const TCatalogueFile& file, const TConversionOptions& options, const TFindingSink& sink,
                        std::size_t piece = kCheckPiece);
