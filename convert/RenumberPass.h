#pragma once
// The pass of RenumberText over the bytes, once for each form of
// ByteScan: RenumberText.cpp makes the plain one, RenumberTextSse2.cpp (SSE2
// code) the SSE2 one. Included by those two files only.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/CatalogueRule.h"
#include "convert/ParameterCounter.h"
#include "convert/PositionalForms.h"
#include "convert/RenumberText.h"
#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/bytescan.h"

std::size_t RenumberTextSse2(std::string_view text, bool last, TRenumberState& state, TByteBuffer& out,
                             std::size_t piece, TTextPieces* pieces, TPositionalForms positional);

namespace {

// Whether the line at `line` (`room` bytes before the text's end) begins
// with "msgid" or "msgstr"; compared a word at a time, without a branch.
[[gnu::always_inline]] inline bool BeginsAKeyword(const char* line, std::size_t room)
{
    if (room >= 8) [[likely]] {
        std::uint64_t start;
        std::memcpy(&start, line, sizeof start);
        return ((start & kResetWords[0].mask) == kResetWords[0].value) |
               ((start & kResetWords[1].mask) == kResetWords[1].value);
    }
    return ResetsCount(std::string_view(line, room));
}

using ByteScan::kBlock;
// A run of unchanged bytes this long is written from where it was read.
constexpr std::size_t kStraight = std::size_t{1} << 16;
// The room a block needs, but for a run longer than kShortRun: the run, the
// rest of the block with a break added to each byte, a number of
// TParameterCounter::kRoom bytes for every two, and what a copy may overrun.
constexpr std::size_t kShortRun = 256, kBlockRoom = 1024;
// Short of a text's end, a block is looked at only with this many bytes
// after it read: a keyword, a '%' and its letter, a CR and its LF.
constexpr std::size_t kHold = 16;
static_assert(kPartLookahead == kBlock + kHold - 1);
static_assert(kShortRun + 2 * kBlock + (kBlock / 2 + 1) * TParameterCounter::kRoom + ByteScan::kOverrun <= kBlockRoom);

// Hands what `out` holds to `pieces`, and empties it.
inline void Hand(TByteBuffer& out, TTextPieces& pieces)
{
    if (!out.empty())
        pieces.TakeMade(out);
}

// Where the bytes made in `out` end, and the end of the room claimed there.
struct TRoom {
    char* to;
    char* limit;
};

// Notes the bytes made up to `to`, hands them to `pieces` if they make up a
// piece, and claims room for at least a block.
[[gnu::noinline]] inline TRoom ClaimRoom(TByteBuffer& out, char* to, std::size_t piece, TTextPieces* pieces)
{
    if (to)
        out.resize(static_cast<std::size_t>(to - out.data()));
    if (pieces && out.size() >= piece)
        Hand(out, *pieces);
    to = out.ReserveTail(kBlockRoom);
    return {to, out.data() + out.capacity()};
}

// Appends `count` bytes from `from` (readable up to `end`) to `out`, whose
// bytes end at `to`, or hands them to `pieces` as they are if there are many.
template <class Scan>
[[gnu::noinline]] TRoom CopyLong(TByteBuffer& out, char* to, const char* from, std::size_t count, const char* end,
                                 std::size_t piece, TTextPieces* pieces)
{
    out.resize(static_cast<std::size_t>(to - out.data()));
    if (pieces && count >= kStraight) {
        Hand(out, *pieces);
        pieces->Take({from, count});
    } else {
        Scan::Copy(out.ReserveTail(count + ByteScan::kOverrun), from, count, end);
        out.resize(out.size() + count);
    }
    return ClaimRoom(out, out.data() + out.size(), piece, pieces);
}

// Bit i of each mask stands for byte i of the block at `at`; a byte is looked
// at alone only where its bit is set in `events`. The result is made at `to`,
// in room claimed for a block at a time, so that a short run or a number is
// written without a check.
template <class Scan>
[[gnu::always_inline]] inline std::size_t RenumberPass(std::string_view text, bool lastPart, TRenumberState& state,
                                                       TByteBuffer& out, std::size_t piece, TTextPieces* pieces,
                                                       TPositionalForms positional)
{
    using ByteScan::kBlock;
    using TMask = ByteScan::TMask;
    constexpr unsigned kTop = kBlock - 1;

    const char* const bytes = text.data();
    const char* const end = bytes + text.size();
    const std::size_t size = text.size();
    TParameterCounter counter = state.counter;
    const char* copied = bytes + state.skip; // the bytes before it are made
    TRoom room = ClaimRoom(out, nullptr, piece, pieces);
    char*& to = room.to;
    // Appends the bytes from `copied` up to `upTo` as they are.
    const auto copyUpTo = [&](const char* upTo) __attribute__((always_inline))
    {
        const auto count = static_cast<std::size_t>(upTo - copied);
        if (count > kShortRun) [[unlikely]] {
            room = CopyLong<Scan>(out, to, copied, count, end, piece, pieces);
            return;
        }
        Scan::Copy(to, copied, count, end);
        to += count;
    };

    // Leaves the bytes from `done` on to the next part.
    const auto stopAt = [&](const char* done, TMask crBefore, TMask pairAtStart) {
        room = ClaimRoom(out, to, piece, pieces);
        if (copied < done) {
            copyUpTo(done);
            copied = done;
        }
        if (done != bytes)
            state.lineOpen = done[-1] != '\n' && done[-1] != '\r';
        state.counter = counter;
        state.crBefore = crBefore != 0;
        state.pairAtStart = pairAtStart != 0;
        state.skip = static_cast<std::size_t>(copied - done);
        out.resize(static_cast<std::size_t>(to - out.data()));
        return static_cast<std::size_t>(done - bytes);
    };
    if (state.inDigits) {
        // The digits after a '%' that ran on to the last part's end.
        const char* at = copied;
        while (at != end && *at >= '0' && *at <= '9')
            ++at;
        if (!lastPart && end - at < 2)
            return stopAt(at, 0, 0);
        state.inDigits = false;
        copyUpTo(at);
        copied = at;
        if (end - at >= 2 && at[0] == '$' && IsRenumberedLetter(at[1]))
            copied = at + 2; // "%N" made, without "$s"
    }

    TMask crBefore = state.crBefore;       // the byte before the block is CR
    TMask pairAtStart = state.pairAtStart; // a line begins at the block's first byte after CR LF
    char last[kBlock];                     // the last, partial block, padded with NUL
    for (std::size_t at = 0; at < size; at += kBlock) {
        if (!lastPart && size - at < kBlock + kHold)
            return stopAt(bytes + at, crBefore, pairAtStart);
        const char* const block = ByteScan::BlockAt(bytes, size, at, last);
        const auto [crs, lfs, percents, ms] = Scan::template Find<'\r', '\n', '%', 'm'>(block);
        const TMask lfNext = at + kBlock < size && bytes[at + kBlock] == '\n';
        const TMask lfAfter = lfs >> 1 | lfNext << kTop;
        const TMask loneCrs = crs & ~lfAfter;
        const TMask loneLfs = lfs & ~(crs << 1 | crBefore);
        // A line after a lone break is looked at with the break; one after a
        // CR LF where it begins with 'm'. The first needs no look: the
        // counter starts as a reset leaves it.
        const TMask pairs = lfs & ~loneLfs;
        const TMask afterPairs = pairs << 1 | pairAtStart;
        crBefore = crs >> kTop;
        pairAtStart = pairs >> kTop;
        TMask events = percents | loneCrs | loneLfs | (afterPairs & ms);
        if (events == 0)
            continue;
        if (room.limit - to < static_cast<std::ptrdiff_t>(kBlockRoom)) [[unlikely]]
            room = ClaimRoom(out, to, piece, pieces);
        const char* const blockStart = bytes + at;
        if (loneLfs == ~TMask{0}) [[unlikely]] {
            // A block of empty lines, each ended by LF alone: written whole.
            copyUpTo(blockStart);
            for (std::size_t i = 0; i < kBlock; ++i) {
                to[2 * i] = '\r';
                to[2 * i + 1] = '\n';
            }
            to += 2 * kBlock;
            copied = blockStart + kBlock;
            counter.ResetIf(BeginsAKeyword(copied, static_cast<std::size_t>(end - copied)));
            continue;
        }
        for (; events != 0; events &= events - 1) {
            const char* const p = blockStart + std::countr_zero(events);
            switch (*p) {
            case 'm': // at the start of a line after CR LF
                counter.ResetIf(BeginsAKeyword(p, static_cast<std::size_t>(end - p)));
                break;
            case '%':
                if (p + 1 < end && IsRenumberedLetter(p[1])) {
                    copyUpTo(p + 1);
                    to += counter.CopyTo(to);
                    counter.Next();
                    copied = p + 2;
                } else if (positional == TPositionalForms::pfNumbered) {
                    // No break, '%' or 'm' event lies inside the form.
                    if (!lastPart && p[1] >= '1' && p[1] <= '9') {
                        const char* digits = p + 1;
                        while (digits != end && *digits >= '0' && *digits <= '9')
                            ++digits;
                        if (end - digits < 2) { // decided in the next part
                            state.inDigits = true;
                            return stopAt(digits, 0, 0);
                        }
                    }
                    if (const std::size_t length = PositionalFormLength(p, end)) {
                        copyUpTo(p + length - 2); // "%N", without "$s"
                        copied = p + length;
                    }
                }
                break;
            case '\r': // not before LF
                copyUpTo(p + 1);
                *to++ = '\n';
                copied = p + 1;
                counter.ResetIf(BeginsAKeyword(p + 1, static_cast<std::size_t>(end - p - 1)));
                break;
            default: // LF, not after CR
                copyUpTo(p);
                *to++ = '\r';
                *to++ = '\n';
                copied = p + 1;
                counter.ResetIf(BeginsAKeyword(p + 1, static_cast<std::size_t>(end - p - 1)));
                break;
            }
        }
    }
    room = ClaimRoom(out, to, piece, pieces);
    copyUpTo(end);
    if (size > 0 ? bytes[size - 1] != '\n' && bytes[size - 1] != '\r' : state.lineOpen) {
        *to++ = '\r'; // the last line's break
        *to++ = '\n';
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    if (pieces)
        Hand(out, *pieces);
    state = TRenumberState{};
    return size;
}

} // namespace
