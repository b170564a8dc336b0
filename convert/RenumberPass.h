#pragma once
// The pass of RenumberText over the bytes, once for each form of
// ByteScan: RenumberText.cpp makes the plain one, RenumberTextSse2.cpp the
// SSE2 one, with this file included after its switch to SSE2 code. It is
// included by those two files only; what it includes comes first there.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/ParameterCounter.h"
#include "convert/RenumberText.h"
#include "platform/rtl/bytebuffer.h"
#include "platform/rtl/bytescan.h"

void RenumberTextSse2(std::string_view text, TByteBuffer& out, std::size_t piece, TTextPieces* pieces);

namespace {

// The converted text as it is made: in `out`, and from there or straight
// from the text to the pieces.
template <class Scan>
class TRenumberWriter {
public:
    TRenumberWriter(std::string_view text, TByteBuffer& out, std::size_t piece, TTextPieces* pieces)
        : text_(text.data()), textEnd_(text.data() + text.size()), out_(out), piece_(piece), pieces_(pieces)
    {
    }

    // text[from, to).
    [[gnu::always_inline]] void Copy(std::size_t from, std::size_t to)
    {
        const std::size_t count = to - from;
        if (count >= kStraight && pieces_) [[unlikely]] {
            Hand();
            pieces_->Take({text_ + from, count});
            return;
        }
        Scan::Copy(out_.reserveTail(count + 16), text_ + from, count, textEnd_);
        out_.resize(out_.size() + count);
    }
    [[gnu::always_inline]] void Number(const TParameterCounter& counter)
    {
        char* to = out_.reserveTail(TParameterCounter::kRoom);
        out_.resize(out_.size() + counter.CopyTo(to));
    }
    [[gnu::always_inline]] void Lf() { out_.push_back('\n'); }
    [[gnu::always_inline]] void CrLf()
    {
        char* to = out_.reserveTail(2);
        to[0] = '\r';
        to[1] = '\n';
        out_.resize(out_.size() + 2);
    }
    [[gnu::always_inline]] void HandIfFull()
    {
        if (pieces_ && out_.size() >= piece_)
            Hand();
    }
    void Hand()
    {
        if (out_.empty())
            return;
        pieces_->Take(out_.view());
        out_.clear();
    }
    bool HandsPieces() const { return pieces_ != nullptr; }

private:
    // A run of unchanged bytes this long is written from where it was read.
    static constexpr std::size_t kStraight = std::size_t{1} << 16;

    const char* text_;
    const char* textEnd_;
    TByteBuffer& out_;
    std::size_t piece_;
    TTextPieces* pieces_;
};

[[gnu::always_inline]] inline bool BeginsWith(const char* at, std::size_t room, std::string_view word)
{
    if (room < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (at[i] != word[i])
            return false;
    return true;
}

// Bit i of each mask stands for byte i of the block at `at`; a byte is looked
// at alone only where its bit is set in `events`.
template <class Scan>
[[gnu::always_inline]] inline void RenumberPass(std::string_view text, TByteBuffer& out, std::size_t piece,
                                                TTextPieces* pieces)
{
    using ByteScan::kBlock;
    TRenumberWriter<Scan> write(text, out, piece, pieces);
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    TParameterCounter counter;
    std::size_t copied = 0;        // the bytes before it are made
    std::uint64_t crBefore = 0;    // the byte before the block is CR
    std::uint64_t lineAtStart = 1; // a line begins at the block's first byte
    char last[kBlock];             // the last, partial block, padded with NUL
    for (std::size_t at = 0; at < size; at += kBlock) {
        const char* block = bytes + at;
        if (size - at < kBlock) {
            std::memset(last, 0, kBlock);
            std::memcpy(last, block, size - at);
            block = last;
        }
        const auto [crs, lfs, percents, ms] = Scan::template Find<'\r', '\n', '%', 'm'>(block);
        const std::uint64_t lfNext = at + kBlock < size && bytes[at + kBlock] == '\n';
        const std::uint64_t lfAfter = lfs >> 1 | lfNext << 63;
        const std::uint64_t loneCrs = crs & ~lfAfter;
        const std::uint64_t loneLfs = lfs & ~(crs << 1 | crBefore);
        const std::uint64_t lineEnds = loneCrs | lfs; // a CR LF ends at its LF
        const std::uint64_t lineStarts = lineEnds << 1 | lineAtStart;
        crBefore = crs >> 63;
        lineAtStart = lineEnds >> 63;
        for (std::uint64_t events = percents | loneCrs | loneLfs | (lineStarts & ms); events != 0;
             events &= events - 1) {
            const std::size_t p = at + static_cast<std::size_t>(std::countr_zero(events));
            switch (bytes[p]) {
            case 'm': // at the start of a line
                if (BeginsWith(bytes + p, size - p, "msgid") || BeginsWith(bytes + p, size - p, "msgstr"))
                    counter.Reset();
                break;
            case '%':
                if (p + 1 < size && (bytes[p + 1] == 'd' || bytes[p + 1] == 'c' || bytes[p + 1] == 's')) {
                    write.Copy(copied, p + 1);
                    write.Number(counter);
                    counter.Next();
                    copied = p + 2;
                }
                break;
            case '\r': // not before LF
                write.Copy(copied, p + 1);
                write.Lf();
                copied = p + 1;
                break;
            default: // LF, not after CR
                write.Copy(copied, p);
                write.CrLf();
                copied = p + 1;
                break;
            }
        }
        write.HandIfFull();
    }
    write.Copy(copied, size);
    if (size > 0 && bytes[size - 1] != '\n' && bytes[size - 1] != '\r')
        write.CrLf(); // the last line's break
    if (write.HandsPieces())
        write.Hand();
}

} // namespace
