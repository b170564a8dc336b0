#pragma once
// The conversion of a catalogue with the options the pass does not know: the
// entries marked no-c-format kept, the format flags of the entries changed,
// and the line breaks written.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/ConversionOptions.h"
#include "convert/RenumberStream.h"
#include "platform/rtl/bytebuffer.h"

// `converted` is RenumberText's result for `text` (a line of it for each line
// of `text`, each ended by CR LF). Appends to `out` what the conversion with
// `options` makes: an entry is the run of lines from its comments (or its
// msgctxt or msgid) to the next entry's; with keepNoCFormat an entry whose
// "#," flags hold no-c-format gets its lines from `text` as they are, and
// with formatFlags an entry the renumbering changed has c-format and
// no-c-format in its flags turned into qt-format and no-qt-format. Every
// line then ends in the options' line break.
void ApplyEntryOptions(std::string_view text, std::string_view converted, const TConversionOptions& options,
                       TByteBuffer& out);

// LF for each CR LF of the pass's result, in which a CR only ever begins
// one: in place, or appended to `out`.
void DropCrs(TByteBuffer& text);
void AppendWithoutCrs(std::string_view text, TByteBuffer& out);

// The whole conversion of `text` with `options`, made in `out`.
void ConvertWithOptions(std::string_view text, const TConversionOptions& options, TByteBuffer& out);

// The same for the text `read` gives, read `part` bytes at a time (as
// RenumberStream reads it, `made` its buffer for the pass's pieces of about
// `piece` bytes) and handed to `pieces` while it is read, settled as
// RenumberStream settles them. Beyond the part, it holds the largest entry
// in memory, where the options judge entries whole.
void ConvertStream(const TReadText& read, const TConversionOptions& options, TByteBuffer& made, std::size_t piece,
                   TTextPieces& pieces, std::size_t part = kReadPart);

// How many lines converting `text` with `options` would change (their text
// or their break), and the first of them, from 1 (0 where none would).
struct TChangedLines {
    std::uint64_t count = 0, first = 0;
};
TChangedLines ChangedLines(std::string_view text, const TConversionOptions& options);

// The same told a line at a time, without converting: each line with its
// break and whether the renumbering changes its text (it holds a
// placeholder the renumbering numbers). Where the options judge entries
// whole, an entry's lines are counted once the next entry begins, or at
// Finish; only three counts of the entry are kept.
class TLineChanges {
public:
    explicit TLineChanges(const TConversionOptions& options);

    void Line(std::string_view line, std::string_view lineBreak, bool renumbered)
    {
        ++number_;
        // Breaks are "\r\n", "\n", "\r" or "": the same where their length and
        // first byte are.
        const bool breakChanges = lineBreak.size() != lineBreak_.size() || lineBreak[0] != lineBreak_[0];
        if (!byEntry_) {
            if (breakChanges || renumbered)
                Count(changed_, number_);
            return;
        }
        EntryLine(line, breakChanges, renumbered);
    }
    void Finish();
    // Those counted so far.
    const TChangedLines& Changed() const { return changed_; }

    // Where lines are cut apart: whether each line is counted alone; whether
    // a msgid or msgstr of the entry has been read; whether the entry has a
    // line counted; and whether `line`, after an entry's msgid or msgstr,
    // begins the next one.
    bool LineByLine() const { return !byEntry_; }
    bool InEntryBody() const { return inBody_; }
    bool HoldsEntry() const
    {
        return breaks_.count != 0 || texts_.count != 0 || flags_.count != 0 || noCFormat_ || renumbered_;
    }
    static bool BeginsEntry(std::string_view line);

private:
    static void Count(TChangedLines& changed, std::uint64_t line, std::uint64_t count = 1)
    {
        changed.first = changed.first == 0 ? line : changed.first;
        changed.count += count;
    }
    void EntryLine(std::string_view line, bool breakChanges, bool renumbered);

    const TConversionOptions& options_;
    const std::string_view lineBreak_; // that every line is given
    const bool byEntry_;
    std::uint64_t number_ = 0; // of the last line told
    TChangedLines changed_;
    // The entry being read: the lines whose break changes; those whose break
    // or text does; those too whose c-format flags are renamed.
    TChangedLines breaks_, texts_, flags_;
    bool noCFormat_ = false, renumbered_ = false;
    bool inBody_ = false; // as TEntryBounds
};
