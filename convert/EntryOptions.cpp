#include "convert/EntryOptions.h"

#include "convert/RenumberText.h"

#include <cstring>
#include <string>
#include <vector>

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

class TEntryWriter {
public:
    TEntryWriter(const TConversionOptions& options, TByteBuffer& out)
        : options_(options), out_(out), lineBreak_(options.lineBreaks == TLineBreaks::lbLf ? "\n" : "\r\n")
    {}

    void Line(TLinePair line)
    {
        const TLineKind kind = KindOf(line.text);
        const bool starts = kind == TLineKind::lkComment || kind == TLineKind::lkContext || kind == TLineKind::lkMsgid;
        if (inBody_ && starts) { // the next entry's first line
            Finish();
            inBody_ = false;
        }
        inBody_ = inBody_ || kind == TLineKind::lkMsgid || kind == TLineKind::lkBody;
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
    bool inBody_ = false; // a msgid or msgstr of the entry has been read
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
        // Breaks as the string list finds them: CR LF, CR alone, LF alone.
        std::size_t end = text.find_first_of("\r\n", at);
        std::size_t next = end == std::string_view::npos                                         ? text.size()
                           : text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2
                                                                                                 : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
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
    for (std::size_t line = 1; at < text.size(); ++line) {
        // Each line with its break: the text's as the string list finds
        // them, the result's ending in LF.
        std::size_t end = text.find_first_of("\r\n", at);
        end = end == std::string_view::npos                                         ? text.size()
              : text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2
                                                                                    : end + 1;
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
