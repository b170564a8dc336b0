#include "convert/RenumberPlaceholders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/CatalogueRule.h"
#include "convert/EntryOptions.h"
#include "convert/ParameterCounter.h"
#include "convert/PositionalForms.h"
#include "convert/RenumberInParallel.h"
#include "convert/RenumberText.h"
#include "convert/WriteBehind.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/strings.h"

namespace {

// Pieces of about a megabyte written from one buffer, used again for each;
// or, written on a thread of their own, from two of half a megabyte, one
// written while the next piece is made in the other: both, with the thread,
// in no more memory than the one. (A piece is handed on when its buffer is
// nearly full, once it has `piece` bytes.)
constexpr std::size_t kPiece = std::size_t{1} << 20, kCapacity = kPiece + kPiece / 4;
constexpr std::size_t kBehindPiece = kPiece / 4, kBehindCapacity = kPiece / 2;
// A text this long pays for the thread's start.
constexpr std::size_t kWrittenBehind = std::size_t{1} << 20;

// Renumbers one line; `percent` is the first '%' at or after the line's
// start in the text that holds all the lines, or the text's end: lines
// without one, most of them, are copied whole.
void RenumberLine(std::string_view line, const char*& percent, const char* textEnd, TParameterCounter& counter,
                  TByteBuffer& out, TPositionalForms positional)
{
    const char* const end = line.data() + line.size();
    const char* copied = line.data();
    while (percent < end) {
        const char* next = percent + 1;
        if (next < end && IsRenumberedLetter(*next)) {
            // What comes before the number is mostly short, as between
            // adjacent placeholders: copied as a fixed 16 bytes where they
            // are there to read, the excess overwritten next.
            const std::size_t kept = next - copied;
            char* to = out.ReserveTail(std::max<std::size_t>(kept, 16) + TParameterCounter::kRoom);
            if (kept <= 16 && textEnd - copied >= 16)
                std::memcpy(to, copied, 16);
            else
                std::memcpy(to, copied, kept);
            out.resize(out.size() + kept + counter.CopyTo(to + kept));
            counter.Next();
            copied = ++next; // the replaced byte is still the one read
        } else if (positional == TPositionalForms::pfNumbered) {
            if (const std::size_t length = PositionalFormLength(percent, end)) {
                out.append(copied, percent + length - 2 - copied); // "%N", without "$s"
                copied = next = percent + length;
            }
        }
        // The byte after a '%' may itself be the '%' of the next pair, and
        // often is the '%' of the next placeholder.
        if (next < textEnd && *next == '%') {
            percent = next;
        } else {
            const void* hit = std::memchr(next, '%', textEnd - next);
            percent = hit ? static_cast<const char*>(hit) : textEnd;
        }
    }
    out.append(copied, end - copied);
}

} // namespace

void RenumberPlaceholders(TStringList& lines, TPositionalForms positional)
{
    if (lines.Count() == 0)
        return;
    // The lines lie in order in one buffer, so one search for '%' serves all.
    const std::string_view first = lines[0], last = lines[lines.Count() - 1];
    const char* const textEnd = last.data() + last.size();
    const void* hit = std::memchr(first.data(), '%', textEnd - first.data());
    const char* percent = hit ? static_cast<const char*>(hit) : textEnd;

    TParameterCounter counter;
    lines.ReplaceAll([&](std::string_view line, TByteBuffer& out) {
        if (ResetsCount(line))
            counter.Reset();
        if (percent >= line.data() + line.size()) // most lines hold no '%'
            out.append(line);
        else
            RenumberLine(line, percent, textEnd, counter, out, positional);
    });
}

void RenumberPlaceholders(std::string_view text, TFileStream& output, const TConversionOptions& options)
{
    const TPositionalForms positional = options.positional;
    TByteBuffer made;
    if (!options.PassAlone()) {
        // Entries are judged whole and their flags come before their lines: the
        // text is made whole first.
        ConvertWithOptions(text, options, made);
        if (output.WritesInPlace())
            output.Reserve(made.size());
        output.WriteBuffer(made.data(), made.size());
        return;
    }
    if (output.WritesInPlace()) {
        // The space is reserved before the file is overwritten: made whole first.
        made.reserve(text.size() + text.size() / 8 + 64);
        RenumberText(text, made, 0, nullptr, positional);
        output.Reserve(made.size());
        output.WriteBuffer(made.data(), made.size());
        return;
    }
    if (text.size() >= kWrittenBehind) {
        made.reserve(kBehindCapacity);
        TWriteBehind write(output, kBehindCapacity);
        RenumberText(text, made, kBehindPiece, &write, positional);
        write.Finish();
        return;
    }
    made.reserve(kCapacity);
    struct TWrite final : TTextPieces {
        TFileStream& output;
        explicit TWrite(TFileStream& stream) : output(stream) {}
        void Take(std::string_view piece) override { output.WriteBuffer(piece.data(), piece.size()); }
    } write(output);
    RenumberText(text, made, kPiece, &write, positional);
}

void RenumberPlaceholders(TFileStream& input, TFileStream& output, const TConversionOptions& options, std::size_t part)
{
    // The first read tells whether the parts can be renumbered apart; it is
    // given again to the pass.
    TByteBuffer start;
    start.resize(std::min(part, kParallelPart));
    const std::size_t got = input.Read(start.data(), start.size());
    std::size_t given = 0;
    const TReadText read = [&](char* data, std::size_t count) {
        if (given == got)
            return input.Read(data, count);
        count = std::min(count, got - given);
        std::memcpy(data, start.data() + given, count);
        given += count;
        return count;
    };
    // In place the new text's length must be known before the first write:
    // that takes the two passes below.
    if (options.LineByLine() && !output.WritesInPlace() && CutsIntoParts(start.view().substr(0, got))) {
        TByteBuffer lf; // the writer's own: it runs on one thread
        const TWriteText write = [&](std::string_view piece) {
            if (options.lineBreaks == TLineBreaks::lbLf) {
                lf.clear();
                AppendWithoutCrs(piece, lf);
                piece = lf.view();
            }
            output.WriteBuffer(piece.data(), piece.size());
        };
        RenumberInParallel(read, write, options.positional, std::min(part, kParallelPart));
        return;
    }
    TByteBuffer made;
    made.reserve(kBehindCapacity);
    if (output.WritesInPlace()) {
        // The space is reserved before the file is overwritten: a first pass
        // writes nothing and counts the new text's length, the second, over
        // the text read again, writes it.
        struct TCount final : TTextPieces {
            std::uint64_t bytes = 0;
            void Take(std::string_view piece) override { bytes += piece.size(); }
        } count;
        ConvertStream(read, options, made, kBehindPiece, count, part);
        output.Reserve(count.bytes);
        input.ReadAgain();
    }
    TWriteBehind write(output, kBehindCapacity);
    ConvertStream(read, options, made, kBehindPiece, write, part);
    write.Finish();
}
