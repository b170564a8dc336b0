#pragma once
// A text cut into lines as the string list cuts it (CR LF, CR alone and LF
// alone each end a line), given a piece at a time: a line that runs on
// into the next piece is kept until its end comes, and only it. The scan
// that finds the breaks finds each '%' too, so that a line without one, as
// most are, need not be searched again.

#include <cstddef>
#include <string>
#include <string_view>

class TLineSink {
public:
    // `line` without its break; `lineBreak` is "\r\n", "\n", "\r", or empty
    // for a last line that has none. Both are valid during the call only.
    // `holdsPercent`: a '%' is in `line`.
    virtual void Line(std::string_view line, std::string_view lineBreak, bool holdsPercent) = 0;

protected:
    ~TLineSink() = default;
};

class TLineSplitter {
public:
    explicit TLineSplitter(TLineSink& sink) : sink_(sink) {}

    // Gives the lines that end in `piece`, the one begun before it first.
    void Feed(std::string_view piece);
    // Gives what is left: the last line, if the text does not end in a break.
    void Finish();

private:
    // Gives the lines of `piece` from `at`, and keeps what follows the last.
    template <class Scan> void Split(std::string_view piece, std::size_t at);
    friend void SplitLinesSse2(TLineSplitter&, std::string_view, std::size_t);

    void Give(std::string_view line, std::string_view lineBreak, bool holdsPercent);

    TLineSink& sink_;
    // The line begun in earlier pieces: a CR at its end is a break still to
    // be told from the first half of a CR LF.
    std::string carry_;
    bool carryHoldsPercent_ = false;
};
