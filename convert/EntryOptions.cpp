#include "convert/EntryOptions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "convert/RenumberText.h"

namespace {

// A line of the catalogue without its break, and the same line converted.
struct TLinePair {
    std::string_view text, converted;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// What a line is to the entries: an obsolete entry's lines ("#~ msgid ...")
// count as the lines they comment out.
enum class TLineKind {
    lkComment,
    lkContext,
    lkMsgid,
    lkBody, // msgid_plural, msgstr, msgstr[N]
    lkOther,
};

TLineKind KindOf(std::string_view line)
{
    if (line.starts_with("#~")) {
        line.remove_prefix(2);
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        if (line.starts_with("|")) // a previous msgid of an obsolete entry
            return TLineKind::lkComment;
    } else if (line.starts_with("#")) {
        return TLineKind::lkComment;
    }
    if (line.starts_with("msgctxt"))
        return TLineKind::lkContext;
    if (line.starts_with("msgid_plural") || line.starts_with("msgstr"))
        return TLineKind::lkBody;
    if (line.starts_with("msgid"))
        return TLineKind::lkMsgid;
    return TLineKind::lkOther;
}

// Calls `flag(begin, length)` for each flag of a "#," line, blanks left out.
template <class Flag> void ForEachFlag(std::string_view line, Flag&& flag)
{
    std::size_t at = 2;
    while (at <= line.size()) {
        std::size_t end = line.find(',', at);
        if (end == std::string_view::npos)
            end = line.size();
        std::size_t begin = at, last = end;
        while (begin < last && IsBlank(line[begin]))
            ++begin;
        while (last > begin && IsBlank(line[last - 1]))
            --last;
        flag(begin, last - begin);
        at = end + 1;
    }
}

bool IsFlagsLine(std::string_view line) { return line.starts_with("#,"); }

bool HasFlag(std::string_view line, std::string_view wanted)
{
    bool found = false;
    ForEachFlag(line,
                [&](std::size_t begin, std::size_t length) { found = found || line.substr(begin, length) == wanted; });
    return found;
}

// The flags line with c-format and no-c-format named for %1-style strings.
std::string WithQtFlags(std::string_view line)
{
    std::string result;
    std::size_t copied = 0;
    ForEachFlag(line, [&](std::size_t begin, std::size_t length) {
        const std::string_view name = line.substr(begin, length);
        const char* renamed = name == "c-format" ? "qt-format" : name == "no-c-format" ? "no-qt-format" : nullptr;
        if (!renamed)
            return;
        result.append(line.substr(copied, begin - copied));
        result.append(renamed);
        copied = begin + length;
    });
    result.append(line.substr(copied));
    return result;
}

// Whether `line`, the one after those told before, begins the next entry;
// `inBody`: a msgid or msgstr of the entry has been read.
bool BeginsNextEntry(std::string_view line, bool& inBody)
{
    const TLineKind kind = KindOf(line);
    const bool starts = kind == TLineKind::lkComment || kind == TLineKind::lkContext || kind == TLineKind::lkMsgid;
    const bool next = inBody && starts;
    inBody = (inBody && !next) || kind == TLineKind::lkMsgid || kind == TLineKind::lkBody;
    return next;
}

// Where the entries begin, told a line at a time.
class TEntryBounds {
public:
    bool BeginsNext(std::string_view line) { return BeginsNextEntry(line, inBody_); }

private:
    bool inBody_ = false;
};

// A line of a text as the string list finds its breaks (CR LF, CR alone, LF
// alone): its end without the break, and where the next one begins.
struct TLineEnd {
    std::size_t end, next;
};
TLineEnd LineEndAt(std::string_view text, std::size_t at)
{
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
        return {text.size(), text.size()};
    return {end, text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2 : end + 1};
}

class TEntryWriter {
public:
    TEntryWriter(const TConversionOptions& options, TByteBuffer& out)
        : options_(options), out_(out), lineBreak_(options.lineBreaks == TLineBreaks::lbLf ? "\n" : "\r\n")
    {}

    void Line(TLinePair line)
    {
        if (bounds_.BeginsNext(line.text))
            Finish();
        entry_.push_back(line);
    }

    void Finish()
    {
        bool noCFormat = false, changed = false;
        for (const TLinePair& line : entry_) {
            noCFormat = noCFormat || (IsFlagsLine(line.text) && HasFlag(line.text, "no-c-format"));
            changed = changed || line.text != line.converted;
        }
        const bool kept = options_.keepNoCFormat && noCFormat;
        for (const TLinePair& line : entry_) {
            if (kept)
                out_.append(line.text);
            else if (options_.formatFlags && changed && IsFlagsLine(line.converted))
                out_.append(WithQtFlags(line.converted));
            else
                out_.append(line.converted);
            out_.append(lineBreak_);
        }
        entry_.clear();
    }

private:
    const TConversionOptions& options_;
    TByteBuffer& out_;
    const std::string_view lineBreak_;
    std::vector<TLinePair> entry_;
    TEntryBounds bounds_;
};

} // namespace

void AppendWithoutCrs(std::string_view text, TByteBuffer& out)
{
    const char* from = text.data();
    const char* const end = from + text.size();
    while (from < end) {
        const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(end - from));
        const char* const upTo = cr ? static_cast<const char*>(cr) : end;
        out.append(from, static_cast<std::size_t>(upTo - from));
        from = cr ? upTo + 1 : end;
    }
}

void DropCrs(TByteBuffer& text)
{
    char* to = text.data();
    const char* from = to;
    const char* const end = to + text.size();
    while (from < end) {
        const void* cr = std::memchr(from, '\r', static_cast<std::size_t>(end - from));
        const char* const upTo = cr ? static_cast<const char*>(cr) : end;
        std::memmove(to, from, static_cast<std::size_t>(upTo - from));
        to += upTo - from;
        from = cr ? upTo + 1 : end;
    }
    text.resize(static_cast<std::size_t>(to - text.data()));
}

void ApplyEntryOptions(std::string_view text, std::string_view converted, const TConversionOptions& options,
                       TByteBuffer& out)
{
    TEntryWriter writer(options, out);
    std::size_t at = 0, convertedAt = 0;
    while (at < text.size()) {
        const auto [end, next] = LineEndAt(text, at);
        const std::size_t convertedEnd = converted.find('\r', convertedAt);
        writer.Line({text.substr(at, end - at), converted.substr(convertedAt, convertedEnd - convertedAt)});
        at = next;
        convertedAt = convertedEnd + 2;
    }
    writer.Finish();
}

void ConvertWithOptions(std::string_view text, const TConversionOptions& options, TByteBuffer& out)
{
    TByteBuffer converted;
    converted.reserve(text.size() + text.size() / 8 + 64);
    RenumberText(text, converted, 0, nullptr, options.positional);
    if (!options.keepNoCFormat && !options.formatFlags) {
        if (options.lineBreaks == TLineBreaks::lbLf)
            DropCrs(converted);
        out = std::move(converted);
        return;
    }
    out.reserve(converted.size());
    ApplyEntryOptions(text, converted.view(), options, out);
}

TChangedLines ChangedLines(std::string_view text, const TConversionOptions& options)
{
    TByteBuffer made;
    ConvertWithOptions(text, options, made);
    const std::string_view converted = made.view();
    TChangedLines changed;
    std::size_t at = 0, convertedAt = 0;
    for (std::uint64_t line = 1; at < text.size(); ++line) {
        // Each line with its break, the result's ending in LF.
        const std::size_t end = LineEndAt(text, at).next;
        const std::size_t convertedEnd = converted.find('\n', convertedAt) + 1;
        if (text.substr(at, end - at) != converted.substr(convertedAt, convertedEnd - convertedAt)) {
            ++changed.count;
            changed.first = changed.first == 0 ? line : changed.first;
        }
        at = end;
        convertedAt = convertedEnd;
    }
    return changed;
}

TLineChanges::TLineChanges(const TConversionOptions& options)
    : options_(options), lineBreak_(options.lineBreaks == TLineBreaks::lbLf ? "\n" : "\r\n"),
      byEntry_(!options.LineByLine())
{}

// As TEntryWriter writes the entry: a kept entry's lines change only in
// their breaks; with formatFlags, a changed entry's flags line where it
// names c-format or no-c-format.
void TLineChanges::EntryLine(std::string_view line, bool breakChanges, bool renumbered)
{
    if (BeginsNextEntry(line, inBody_))
        Finish();
    const bool flags = IsFlagsLine(line);
    if (breakChanges)
        Count(breaks_, number_);
    if (breakChanges || renumbered)
        Count(texts_, number_);
    if (breakChanges || renumbered || (flags && WithQtFlags(line) != line))
        Count(flags_, number_);
    noCFormat_ = noCFormat_ || (flags && HasFlag(line, "no-c-format"));
    renumbered_ = renumbered_ || renumbered;
}

bool TLineChanges::BeginsEntry(std::string_view line)
{
    bool inBody = true;
    return BeginsNextEntry(line, inBody);
}

void TLineChanges::Finish()
{
    const TChangedLines& entry = options_.keepNoCFormat && noCFormat_  ? breaks_
                                 : options_.formatFlags && renumbered_ ? flags_
                                                                       : texts_;
    if (entry.count != 0)
        Count(changed_, entry.first, entry.count);
    breaks_ = texts_ = flags_ = {};
    noCFormat_ = renumbered_ = false;
}

namespace {

// Hands the pieces on with each line ended by LF alone.
class TLfPieces final : public TTextPieces {
public:
    explicit TLfPieces(TTextPieces& next) : next_(next) {}
    void Take(std::string_view piece) override
    {
        AppendWithoutCrs(piece, copy_);
        next_.TakeMade(copy_);
    }
    void TakeMade(TByteBuffer& made) override
    {
        DropCrs(made);
        next_.TakeMade(made);
    }
    void Settle() override { next_.Settle(); }

private:
    TTextPieces& next_;
    TByteBuffer copy_;
};

// Drops the first `count` bytes of `buffer` once they are at least as many
// as those left, so that each byte is moved about once.
void DropFront(TByteBuffer& buffer, std::size_t& count)
{
    if (count == 0 || count < buffer.size() - count)
        return;
    std::memmove(buffer.data(), buffer.data() + count, buffer.size() - count);
    buffer.resize(buffer.size() - count);
    count = 0;
}

// The entry options on a text converted piece by piece. The text's bytes are
// told as read, ahead of their conversion; both are kept from the first line
// of the entry not yet written, which is written whole once the next one
// begins (or the text ends), as ApplyEntryOptions writes it.
class TEntryPieces final : public TTextPieces {
public:
    TEntryPieces(const TConversionOptions& options, TTextPieces& next, std::size_t piece)
        : options_(options), next_(next), piece_(piece)
    {}

    void Read(std::string_view bytes)
    {
        Forget(text_, textBegin_, textAt_);
        text_.append(bytes);
    }
    void Take(std::string_view piece) override
    {
        Forget(converted_, convertedBegin_, convertedAt_);
        converted_.append(piece);
        PairLines();
    }
    void Settle() override { next_.Settle(); }

    // After the last piece.
    void Finish()
    {
        WriteEntry();
        if (!out_.empty())
            next_.TakeMade(out_);
    }

private:
    // Drops the bytes before `begin` where that pays, `at` moved along.
    static void Forget(TByteBuffer& buffer, std::size_t& begin, std::size_t& at)
    {
        const std::size_t dropped = begin;
        DropFront(buffer, begin);
        at -= dropped - begin;
    }

    // Pairs each converted line (ended by CR LF) with the line it was made
    // from: the pass has read past that line's break, or to the text's end.
    void PairLines()
    {
        for (;;) {
            const std::string_view converted = converted_.view();
            const std::size_t convertedEnd = converted.find('\r', convertedAt_);
            if (convertedEnd == std::string_view::npos || convertedEnd + 1 == converted.size())
                return;
            const std::string_view text = text_.view();
            const auto [end, next] = LineEndAt(text, textAt_);
            if (bounds_.BeginsNext(text.substr(textAt_, end - textAt_)))
                WriteEntry();
            textAt_ = next;
            convertedAt_ = convertedEnd + 2;
        }
    }

    void WriteEntry()
    {
        if (textAt_ == textBegin_)
            return;
        ApplyEntryOptions(text_.view().substr(textBegin_, textAt_ - textBegin_),
                          converted_.view().substr(convertedBegin_, convertedAt_ - convertedBegin_), options_, out_);
        textBegin_ = textAt_;
        convertedBegin_ = convertedAt_;
        if (out_.size() >= piece_)
            next_.TakeMade(out_);
    }

    const TConversionOptions& options_;
    TTextPieces& next_;
    const std::size_t piece_;
    TByteBuffer text_, converted_, out_;
    // The entry not yet written begins at *Begin_; the next line to pair at *At_.
    std::size_t textBegin_ = 0, textAt_ = 0, convertedBegin_ = 0, convertedAt_ = 0;
    TEntryBounds bounds_;
};

} // namespace

void ConvertStream(const TReadText& read, const TConversionOptions& options, TByteBuffer& made, std::size_t piece,
                   TTextPieces& pieces, std::size_t part)
{
    if (options.LineByLine()) {
        TLfPieces lf(pieces);
        RenumberStream(read, made, piece,
                       options.lineBreaks == TLineBreaks::lbLf ? static_cast<TTextPieces&>(lf) : pieces,
                       options.positional, part);
        return;
    }
    TEntryPieces entries(options, pieces, piece);
    const TReadText readAndTell = [&](char* data, std::size_t count) {
        const std::size_t got = read(data, count);
        entries.Read({data, got});
        return got;
    };
    // What is read is kept twice, by the pass and by the entries: in parts
    // of half the size, both in the memory of one.
    RenumberStream(readAndTell, made, piece, entries, options.positional, std::max<std::size_t>(part / 2, 1));
    entries.Finish();
}
