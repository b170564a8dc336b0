/*
 * Joins lines across pieces: Feed first settles a CR kept at the end of carry_, then splits the
 * rest; Finish gives what is left.
 */
#include "convert/LineSplitter.h"

#include <algorithm>

#include "convert/LineSplitterPass.h"

void TLineSplitter::Feed(std::string_view piece)
{
    std::size_t at = 0;
    // An empty piece can't tell whether an LF follows, so the CR stays kept.
    if (!piece.empty() && !carry_.empty() && carry_.back() == '\r') { // the break the last piece ended in
        carry_.pop_back();
        const bool pair = piece.front() == '\n';
        Give(carry_, pair ? "\r\n" : "\r", carryHoldsPercent_);
        carry_.clear();
        carryHoldsPercent_ = false;
        // After "ab\r", the piece "\ncd" is scanned from 1, its LF already given.
        at = pair ? 1 : 0;
    }
#if ORDINEX_HAS_SSE2_FORMS
    if (ByteScan::UseSse2()) {
        SplitLinesSse2(*this, piece, at);
        return;
    }
#endif
    Split<ByteScan::TPlain>(piece, at);
}

void TLineSplitter::Finish()
{
    if (carry_.empty())
        return;
    // No LF can follow now, so the CR is a break alone.
    if (carry_.back() == '\r') {
        carry_.pop_back();
        Give(carry_, "\r", carryHoldsPercent_);
    } else {
        Give(carry_, "", carryHoldsPercent_);
    }
    carry_.clear();
    carryHoldsPercent_ = false;
}

void TLineSplitter::Give(std::string_view line, std::string_view lineBreak, bool holdsPercent)
{
    sink_.Line(line, lineBreak, holdsPercent);
}
