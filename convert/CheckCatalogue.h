#pragma once
// Checking a catalogue before or after conversion: whether converting it
// would change it, and the entries whose placeholders the renumbering would
// give another meaning.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/CatalogueFile.h"
#include "convert/ConversionOptions.h"
#include "convert/EntryOptions.h"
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

// The same for a file or standard input, read `piece` bytes at a time, on
// several threads where the processor has more than one (CheckInParallel).
// Raises EFOpenError before any finding is given, and EReadError when a
// read fails, after the findings of the text read before.
void CheckCatalogueFile(const TCatalogueFile& file, const TConversionOptions& options, const TFindingSink& sink,
                        std::size_t piece = kCheckPiece);

// The placeholders of other kinds, counted, with the first six kinds written.
struct TOtherKinds {
    std::size_t count = 0;
    std::vector<std::string> kinds;

    void Add(std::string_view text)
    {
        ++count;
        if (kinds.size() <= 5 && std::find(kinds.begin(), kinds.end(), text) == kinds.end())
            kinds.emplace_back(text);
    }
    // Those of a later run: its kinds are the first six it met, enough for
    // the six of both.
    void Add(const TOtherKinds& later)
    {
        for (const std::string& text : later.kinds)
            if (kinds.size() <= 5 && std::find(kinds.begin(), kinds.end(), text) == kinds.end())
                kinds.push_back(text);
        count += later.count;
    }
};

// A run of a catalogue's lines checked apart from the lines before it, so
// that runs are checked on several threads at once: what it found, and
// whether that is what checking on from the lines before would have found.
class TCheckSegment {
public:
    // `pluralCount`: the header's nplurals as far as known when the run begins.
    TCheckSegment(const TConversionOptions& options, int pluralCount);
    ~TCheckSegment();
    TCheckSegment(const TCheckSegment&) = delete;
    TCheckSegment& operator=(const TCheckSegment&) = delete;

    // The run's text, all of it or a piece at a time.
    void Feed(std::string_view text);
    // Whether this run, begun after `before` (whose text ends in an LF, and
    // which has been fed all of it), found what `before` fed on with it would.
    bool Follows(const TCheckSegment& before) const;
    // Once the next run follows it: the field and entry end with the text
    // fed. Then the next run takes what this one knows and it did not read.
    void EndAtCut();
    void TakeOver(const TCheckSegment& before);
    // The text's end.
    void Finish();

    // Of the text fed: the lines, those converting would change (numbered
    // from this run's first line), the placeholders of other kinds.
    std::uint64_t Lines() const;
    TChangedLines Changed() const;
    const TOtherKinds& Others() const;
    // The warnings found since the last call, numbered from this run's first
    // line, in the order the check gives them; returns how many of the first
    // the check would have given already where no line before this run changes.
    std::size_t TakeFindings(std::vector<TCheckFinding>& into);
    // How many of them there are.
    std::size_t FindingsHeld() const;

    // The nplurals a text's header most likely gives, 0 where none is seen.
    static int PluralCountIn(std::string_view text);

    // The findings that end the check of a catalogue with `changed` lines to
    // change and `others`.
    static void GiveLast(const TChangedLines& changed, const TOtherKinds& others, const TFindingSink& sink);

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
