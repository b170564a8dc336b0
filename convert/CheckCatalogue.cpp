#include "convert/CheckCatalogue.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "convert/CatalogueRule.h"
#include "convert/CheckInParallel.h"
#include "convert/DateFormats.h"
#include "convert/EntryOptions.h"
#include "convert/LineSplitter.h"
#include "convert/Placeholders.h"
#include "convert/ThreadsBeside.h"
#include "platform/rtl/piecereader.h"

namespace {

using TKind = TPlaceholder::TKind;

// Argument numbers in numeric order: they have no leading zeros.
struct TNumberLess {
    // The shorter number is the smaller, so "9" comes before "10", where text order would put it
    // after.
    bool operator()(const std::string& a, const std::string& b) const
    {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

// A letter for each argument number: numbers up to a limit (those of plain
// forms, counted from 1) in a table, so that an entry of very many
// placeholders is looked up in time linear in them, and the rare larger
// numbers of positional forms in a map.
class TLetterByNumber {
public:
    explicit TLetterByNumber(std::size_t limit) : table_(limit + 1, '\0') {}

    // The letter first given to `number`, '\0' if none.
    char operator[](const std::string& number) const
    {
        if (const std::size_t index = Index(number); index != 0)
            return table_[index];
        const auto it = large_.find(number);
        return it == large_.end() ? '\0' : it->second;
    }
    // Gives `number` its letter unless it has one; whether it had none.
    bool Add(const std::string& number, char letter)
    {
        if (const std::size_t index = Index(number); index != 0)
            return table_[index] == '\0' && (table_[index] = letter, true);
        return large_.emplace(number, letter).second;
    }

private:
    // The table's index of a number, or 0 where it is too large for it.
    std::size_t Index(const std::string& number) const
    {
        if (number.size() > 9)
            return 0;
        std::size_t value = 0;
        for (const char digit : number)
            value = value * 10 + static_cast<std::size_t>(digit - '0');
        return value < table_.size() ? value : 0;
    }

    std::vector<char> table_;
    std::map<std::string, char, TNumberLess> large_;
};

// A placeholder the renumbering gives a number, with that number.
struct TArgument {
    std::string number;
    char letter;
    bool positional;    // written %N$s (with pfNumbered), not %s
    std::size_t offset; // from the field's first quote

    // As written: made again from the number and letter, as the line is gone.
    std::string Text() const { return positional ? "%" + number + "$" + letter : std::string{'%', letter}; }
    bool IsPlainDay() const { return !positional && letter == 'd'; }
};

// A keyword with its string, over its line and its continuation lines.
struct TField {
    std::string keyword; // "msgid", "msgstr[1]", ...
    std::uint64_t line = 0;
    std::vector<TArgument> arguments;
    bool hasText = false;                // the string is not empty
    bool leavesPositional = false;       // holds a positional form the renumbering leaves
    std::vector<std::string> otherTexts; // its placeholders of other kinds (%Id, %lu)
};

// A field kept with its buffers between uses: reopened rather than made
// afresh, so that the fields of a catalogue reuse a few allocations.
class TFieldSlot {
public:
    explicit operator bool() const { return open_; }
    TField& operator*() { return field_; }
    const TField& operator*() const { return field_; }
    TField* operator->() { return &field_; }
    const TField* operator->() const { return &field_; }
    // Closed, its contents left to be reused.
    void reset() { open_ = false; }
    TField& Reopen(std::string_view keyword, std::uint64_t line)
    {
        field_.keyword.assign(keyword);
        field_.line = line;
        field_.arguments.clear();
        field_.hasText = field_.leavesPositional = false;
        field_.otherTexts.clear();
        open_ = true;
        return field_;
    }
    // Opened with the other's field, the other given this one's buffers, closed.
    void TakeFrom(TFieldSlot& other)
    {
        TField& from = other.field_;
        field_.keyword.swap(from.keyword);
        field_.line = from.line;
        field_.arguments.swap(from.arguments);
        field_.hasText = from.hasText;
        field_.leavesPositional = from.leavesPositional;
        field_.otherTexts.swap(from.otherTexts);
        open_ = true;
        other.open_ = false;
    }

private:
    TField field_;
    bool open_ = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The line breaks are "\r\n", "\n", "\r" and "": told apart by their
// length and first byte, without a compare of strings.
bool IsCrLf(std::string_view lineBreak) { return lineBreak.size() == 2; }
std::string_view KeptBreak(std::string_view lineBreak)
{
    return lineBreak.empty() ? "" : IsCrLf(lineBreak) ? "\r\n" : lineBreak[0] == '\n' ? "\n" : "\r";
}

// Whether `text` begins with `prefix`, and is `word`: compared inline, as a
// library call costs more than the few bytes of a keyword.
template <std::size_t N> bool BeginsWith(std::string_view text, const char (&prefix)[N])
{
    if (text.size() < N - 1)
        return false;
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (text[i] != prefix[i])
            return false;
    return true;
}
template <std::size_t N> bool Is(std::string_view text, const char (&word)[N])
{
    return text.size() == N - 1 && BeginsWith(text, word);
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimmedStart(std::string_view line)
{
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    return line;
}

// Where the first quote is in `rest`: mostly its first or second byte.
std::size_t FirstQuote(std::string_view rest)
{
    if (!rest.empty() && rest[0] == '"')
        return 0;
    if (rest.size() > 1 && rest[1] == '"')
        return 1;
    return rest.find('"');
}

// Whether the quoted string of a keyword or continuation line, its first
// quote at `open`, holds a byte; the last quote mostly ends the line.
bool QuotesText(std::string_view rest, std::size_t open)
{
    if (open == std::string_view::npos)
        return false;
    const std::size_t close = !rest.empty() && rest.back() == '"' ? rest.size() - 1 : rest.rfind('"');
    return close > open + 1;
}

// The PO keyword that begins the line, its blanks trimmed, or empty.
std::string_view KeywordOf(std::string_view line)
{
    if (line.empty() || line[0] != 'm')
        return {};
    std::size_t size = 0;
    while (size < line.size() && !IsBlank(line[size]) && line[size] != '"')
        ++size;
    const std::string_view word = line.substr(0, size);
    if (Is(word, "msgctxt") || Is(word, "msgid") || Is(word, "msgid_plural") || Is(word, "msgstr"))
        return word;
    if (BeginsWith(word, "msgstr[") && word.size() > 8 && word.back() == ']' &&
        std::all_of(word.begin() + 7, word.end() - 1, [](char c) { return IsDigit(c); }))
        return word;
    return {};
}

// The number of plural forms a header line gives ("nplurals=2;"), or 0.
int PluralCountOf(std::string_view line)
{
    std::size_t at = line.find("nplurals");
    if (at == std::string_view::npos)
        return 0;
    at += 8;
    while (at < line.size() && (IsBlank(line[at]) || line[at] == '='))
        ++at;
    int count = 0;
    for (; at < line.size() && IsDigit(line[at]) && count < 1000; ++at)
        count = count * 10 + (line[at] - '0');
    return count;
}

std::string Listed(const std::vector<std::string>& texts, std::string_view none)
{
    if (texts.empty())
        return std::string(none);
    std::string result;
    for (const std::string& text : texts)
        result += (result.empty() ? "" : ", ") + text;
    return result;
}

std::string Numbered(const std::string& number) { return "%" + number; }

TCheckFinding NotConverted(std::uint64_t changedLines, std::uint64_t firstChanged)
{
    return {TCheckFinding::TKind::fkNotConverted, 0,
            changedLines == 1 ? "not converted (1 line would change: line " + std::to_string(firstChanged) + ")"
                              : "not converted (" + std::to_string(changedLines) +
                                    " lines would change; the first is line " + std::to_string(firstChanged) + ")"};
}

// The findings that end a check: whether the catalogue is converted, and the note.
void GiveLast(const TChangedLines& changed, const TOtherKinds& others, const TFindingSink& sink)
{
    if (changed.count == 0)
        return; // what waited is no finding
    sink(NotConverted(changed.count, changed.first));
    if (const std::size_t otherCount = others.count; otherCount > 0) {
        std::vector<std::string> shown(others.kinds.begin(),
                                       others.kinds.begin() + std::min<std::size_t>(others.kinds.size(), 5));
        if (others.kinds.size() > shown.size())
            shown.push_back("...");
        sink({TCheckFinding::TKind::fkNote, 0,
              otherCount == 1 ? "1 placeholder of another kind (" + Listed(shown, "") + ") is left as it is"
                              : std::to_string(otherCount) + " placeholders of other kinds (" + Listed(shown, "") +
                                    ") are left as they are"});
    }
}

class TCatalogueChecker : public TLineSink {
public:
    // Converted or not as converting it with `options` would leave it, or
    // as `judged` counts the lines that would change, where given.
    TCatalogueChecker(const TConversionOptions& options, const TFindingSink& sink,
                      const std::optional<TChangedLines>& judged = std::nullopt)
        : positional_(options.positional), sink_(sink), changes_(options), judged_(judged)
    {}

    void Line(std::string_view line, std::string_view lineBreak, bool holdsPercent) override
    {
        if (lineNumber_ == 0) [[unlikely]]
            firstBeginsEntry_ = TLineChanges::BeginsEntry(line);
        // Comments and blank lines without a placeholder, most of a
        // catalogue's lines, end the string before and are otherwise only
        // counted: looked at here, without the rest's work.
        if (!holdsPercent && (line.empty() || line[0] == '#')) [[likely]] {
            lastBreak_ = KeptBreak(lineBreak);
            ++lineNumber_;
            if (!judged_)
                changes_.Line(line, lineBreak, false);
            if (field_)
                EndField();
            if (line.empty())
                Flush();
            else
                LookAtComment(line);
            return;
        }
        LookAt(line, lineBreak, holdsPercent);
    }

    // What is left to say once the last line is read.
    void Finish()
    {
        EndLines();
        if (!collect_)
            GiveLast(Changed(), others_, sink_);
    }

    // The field and the entry read end here, their findings told.
    void EndLines()
    {
        EndField();
        changes_.Finish();
        Flush();
    }

    // For a run of lines checked apart from those before (see TCheckSegment).
    void Collect(int pluralCount)
    {
        collect_ = true;
        pluralCount_ = startPluralCount_ = pluralCount;
    }
    bool Follows(const TCatalogueChecker& before) const
    {
        const TSegmentWatch& watch = watch_;
        if (!watch.entryBegun || watch.entryRead || !watch.counterSet)
            return false; // needs the entry or the count before
        if (watch.counterRead && before.counter_ != 1)
            return false;
        if (before.field_ || before.fuzzyFlag_ || before.afterContext_)
            return false;
        if (watch.pluralRead && (before.pluralCount_ == 1) != (startPluralCount_ == 1))
            return false;
        return changes_.LineByLine() ||
               (before.changes_.InEntryBody() ? firstBeginsEntry_ : !before.changes_.HoldsEntry());
    }
    void TakeOver(const TCatalogueChecker& before)
    {
        if (!watch_.pluralSet)
            pluralCount_ = before.pluralCount_;
    }
    std::uint64_t Lines() const { return lineNumber_; }
    TChangedLines Changed() const { return judged_ ? *judged_ : changes_.Changed(); }
    const TOtherKinds& Others() const { return others_; }
    // The findings collected, and how many of them the first are that the
    // check alone would have given already.
    std::size_t Collected() const { return collected_.size(); }
    std::size_t TakeCollected(std::vector<TCheckFinding>& into)
    {
        into.swap(collected_);
        collected_.clear();
        return std::exchange(released_, 0);
    }

private:
    [[gnu::noinline]] void LookAt(std::string_view line, std::string_view lineBreak, bool holdsPercent)
    {
        // Kept past the piece the line came in.
        const std::string_view breakBefore = std::exchange(lastBreak_, KeptBreak(lineBreak));
        ++lineNumber_;
        if (ResetsCount(line)) {
            counter_ = 1;
            watch_.counterSet = true;
        } else if (holdsPercent && !watch_.counterSet && !BeginsWith(line, "#")) {
            watch_.counterRead = true;
        }
        const std::vector<TPlaceholder>& placeholders = placeholders_;
        std::vector<TArgument>& arguments = arguments_;
        std::vector<std::string>& joined = joined_;
        if (holdsPercent) {
            ReadPlaceholders(line);
        } else {
            placeholders_.clear();
            arguments_.clear();
            joined.clear();
        }
        if (!judged_)
            changes_.Line(line, lineBreak, !arguments.empty());

        if (BeginsWith(line, "#")) { // a comment, or an obsolete entry
            EndField();
            LookAtComment(line);
            return;
        }
        const std::string_view rest = TrimmedStart(line);
        if (const std::string_view keyword = KeywordOf(rest); !keyword.empty()) {
            EndField();
            const bool context = Is(keyword, "msgctxt");
            const bool entry = context || (Is(keyword, "msgid") && !afterContext_);
            watch_.entryRead = watch_.entryRead || (!entry && !watch_.entryBegun);
            watch_.entryBegun = watch_.entryBegun || entry;
            if (entry) {
                msgid_.reset();
                msgidPlural_.reset();
                fuzzy_ = std::exchange(fuzzyFlag_, false);
                hasContext_ = context;
                inHeader_ = false;
            }
            if (BeginsWith(keyword, "msgstr"))
                inHeader_ = msgid_ && !msgid_->hasText && !hasContext_;
            afterContext_ = context;
            field_.Reopen(keyword, lineNumber_);
            quoted_.clear();
            AddToField(line, rest.substr(keyword.size()), placeholders, arguments, breakBefore);
        } else if (BeginsWith(rest, "\"") && field_) {
            AddToField(line, rest, placeholders, arguments, breakBefore);
        } else {
            EndField();
        }
        if (inHeader_ && field_)
            if (const int count = PluralCountOf(line); count != 0) {
                pluralCount_ = count;
                watch_.pluralSet = true;
            }
        LookAtForms(placeholders);
        for (std::string& text : joined)
            Warn(lineNumber_, std::move(text));
        joined.clear();
        if (!field_)
            Flush();
    }

    // The flags a comment line gives the entry to come.
    void LookAtComment(std::string_view line)
    {
        if (BeginsWith(line, "#~"))
            fuzzyFlag_ = false; // the flag was the obsolete entry's
        else if (BeginsWith(line, "#,") && line.find("fuzzy") != std::string_view::npos)
            fuzzyFlag_ = true;
    }

    // The placeholders of `line`, those the renumbering numbers numbered
    // from the counter, and the warnings of a digit after one.
    [[gnu::noinline]] void ReadPlaceholders(std::string_view line)
    {
        PlaceholdersOf(line, positional_, placeholders_);
        arguments_.clear();
        joined_.clear();
        for (const TPlaceholder& p : placeholders_) {
            if (p.kind != TKind::pkRenumbered)
                continue;
            const std::size_t offset = static_cast<std::size_t>(p.text.data() - line.data());
            const bool positional = !p.number.empty();
            arguments_.push_back(
                {positional ? std::string(p.number) : std::to_string(counter_++), p.letter, positional, offset});
            if (const std::size_t after = offset + p.text.size(); after < line.size() && IsDigit(line[after]))
                joined_.push_back(std::string(p.text) + line[after] + " would become %" + arguments_.back().number +
                                  line[after] + ": the digit after " + std::string(p.text) + " would join its number");
        }
    }

    void Warn(std::uint64_t line, std::string text)
    {
        pending_.push_back({TCheckFinding::TKind::fkWarning, line, std::move(text)});
    }

    // The warnings of the string just read, in line order: a string's
    // comparison is warned of at its first line, once its last is read.
    // Until a line would change, the catalogue may be its own conversion,
    // which has no findings: they wait.
    void Flush()
    {
        if (collect_)
            CollectPending();
        else if (!pending_.empty() && Changed().count != 0)
            Give();
    }
    // The warnings kept, in the order given; those before a line would
    // change wait no longer after it.
    [[gnu::noinline]] void CollectPending()
    {
        if (!pending_.empty()) {
            std::stable_sort(pending_.begin(), pending_.end(),
                             [](const TCheckFinding& a, const TCheckFinding& b) { return a.line < b.line; });
            collected_.insert(collected_.end(), std::make_move_iterator(pending_.begin()),
                              std::make_move_iterator(pending_.end()));
            pending_.clear();
        }
        if (released_ != collected_.size() && Changed().count != 0)
            released_ = collected_.size();
    }
    [[gnu::noinline]] void Give()
    {
        std::stable_sort(pending_.begin(), pending_.end(),
                         [](const TCheckFinding& a, const TCheckFinding& b) { return a.line < b.line; });
        for (const TCheckFinding& finding : pending_)
            sink_(finding);
        pending_.clear();
    }

    // `breakBefore`: the break of the line before, the field's last.
    void AddToField(std::string_view line, std::string_view rest, const std::vector<TPlaceholder>& placeholders,
                    std::vector<TArgument>& arguments, std::string_view breakBefore)
    {
        TField& field = *field_;
        const std::size_t first = FirstQuote(rest), open = std::min(first, rest.size());
        const std::string_view quoted = rest.substr(open);
        field.hasText = field.hasText || QuotesText(rest, first);
        std::string& text = quoted_;
        for (const TPlaceholder& p : placeholders) {
            field.leavesPositional = field.leavesPositional || p.kind == TKind::pkPositional;
            if (p.kind == TKind::pkOther)
                field.otherTexts.emplace_back(p.text);
        }
        // Where the line begins in the field's text; the field begins at
        // the first quote found.
        std::ptrdiff_t lineStart;
        if (text.empty()) {
            lineStart = line.data() - quoted.data();
            text = quoted;
        } else {
            text.append(breakBefore);
            lineStart = static_cast<std::ptrdiff_t>(text.size());
            text.append(line);
        }
        for (TArgument& a : arguments)
            a.offset = static_cast<std::size_t>(
                std::max<std::ptrdiff_t>(lineStart + static_cast<std::ptrdiff_t>(a.offset), 0));
        // Moved one by one: both vectors keep their room for the next lines.
        field.arguments.insert(field.arguments.end(), std::make_move_iterator(arguments.begin()),
                               std::make_move_iterator(arguments.end()));
    }

    // What the renumbering leaves, and what printf cannot take, on an entry's line.
    void LookAtForms(const std::vector<TPlaceholder>& placeholders)
    {
        if (placeholders.empty())
            return;
        std::vector<std::string> left;
        const TPlaceholder* plain = nullptr;
        const TPlaceholder* positional = nullptr;
        bool convertible = false;
        for (const TPlaceholder& p : placeholders) {
            if (p.kind == TKind::pkPositional) {
                left.emplace_back(p.text);
                convertible = convertible || PositionalFormLength(p.text.data(), p.text.data() + p.text.size()) != 0;
            } else if (p.kind == TKind::pkOther) {
                if (!field_) // a string's are counted at its end, unless it is a date format
                    others_.Add(p.text);
            }
            if (p.kind == TKind::pkRenumbered && p.number.empty())
                plain = plain ? plain : &p;
            else if (p.kind != TKind::pkOther)
                positional = positional ? positional : &p;
        }
        if (!left.empty())
            Warn(lineNumber_, Listed(left, "") + (left.size() == 1 ? " is left as it is" : " are left as they are") +
                                  " by the conversion" +
                                  (convertible ? " (--positional turns %N$s, %N$d and %N$c into %N)" : ""));
        if (positional_ == TPositionalForms::pfNumbered && plain && positional)
            Warn(lineNumber_, "plain " + std::string(plain->text) + " and positional " + std::string(positional->text) +
                                  " on one line: printf takes one kind or the other");
    }

    void EndField()
    {
        if (!field_)
            return;
        field_.reset();
        TField& field = *field_; // until it is taken below
        // Strings with a %d are read once more, as a whole, as a date format.
        const bool hasDay = !Is(field.keyword, "msgctxt") &&
                            std::any_of(field.arguments.begin(), field.arguments.end(),
                                        [](const TArgument& a) { return a.IsPlainDay(); });
        if (const TDateFormat date = hasDay ? ReadAsDateFormat(quoted_, positional_) : TDateFormat();
            !date.isDateFormat) {
            for (const std::string& text : field.otherTexts)
                others_.Add(text);
        } else {
            const std::string_view before = std::string_view(quoted_).substr(0, date.day);
            Warn(field.line + static_cast<std::uint64_t>(std::count(before.begin(), before.end(), '\n')),
                 field.keyword + " reads as a date or time format (%d beside " + date.conversions +
                     "): the conversion would turn its %d, the day of the month, into " + DayNumber(field, date.day));
        }
        if (Is(field.keyword, "msgid")) {
            msgid_.TakeFrom(field_);
            msgidQuoted_.swap(quoted_);
        } else if (Is(field.keyword, "msgid_plural")) {
            msgidPlural_.TakeFrom(field_);
            msgidPluralQuoted_.swap(quoted_);
        } else if (BeginsWith(field.keyword, "msgstr"))
            Compare(field);
        Flush();
    }

    // The number the renumbering gives the %d at `offset`.
    static std::string DayNumber(const TField& field, std::size_t offset)
    {
        const auto day = std::find_if(field.arguments.begin(), field.arguments.end(),
                                      [&](const TArgument& a) { return a.offset == offset; });
        return day != field.arguments.end() ? Numbered(day->number) : std::string("a number");
    }

    // The argument number, in `original`, of the placeholder of msgid_plural
    // that prints the number a plural form may spell out, or empty: its only
    // placeholder (%s or %d), or its only %d, or of several %d the last before
    // the word that msgid and msgid_plural write differently ("%d file").
    std::string CountNumber(const TField& original) const
    {
        if (!msgidPlural_)
            return {};
        const std::vector<TArgument>& plural = msgidPlural_->arguments;
        std::size_t count = plural.size();
        if (plural.size() == 1 && (plural[0].letter == 's' || plural[0].letter == 'd')) {
            count = 0;
        } else {
            std::size_t differ = 0;
            if (msgid_) {
                const std::string_view a = msgidQuoted_, b = msgidPluralQuoted_;
                differ = static_cast<std::size_t>(
                    std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin());
            }
            const auto counts = std::count_if(plural.begin(), plural.end(),
                                              [](const TArgument& a) { return a.letter == 'd'; });
            for (std::size_t i = 0; i < plural.size(); ++i) // none where the word comes first: no telling which
                if (plural[i].letter == 'd' && (counts == 1 || plural[i].offset < differ))
                    count = i;
        }
        if (count >= plural.size() || count >= original.arguments.size() ||
            original.arguments[count].letter != plural[count].letter)
            return {};
        return original.arguments[count].number;
    }

    // A translation against its msgid (msgstr, msgstr[0]) or its msgid_plural
    // (msgstr[1], ..., and msgstr[0] where the language has one form), by the
    // numbers the renumbering gives.
    void Compare(const TField& translation)
    {
        const bool pluralForm = !Is(translation.keyword, "msgstr");
        const bool againstPlural = pluralForm && msgidPlural_ && (!Is(translation.keyword, "msgstr[0]") || OneForm());
        const TFieldSlot& original = againstPlural ? msgidPlural_ : msgid_;
        // Untranslated, the header, or a guess that msgfmt leaves out; where
        // the translation numbers its arguments itself, its lines are warned of.
        if (!translation.hasText || !original || !original->hasText || fuzzy_ || translation.leavesPositional)
            return;
        if (original->arguments.empty() && translation.arguments.empty())
            return; // nothing to compare

        // Each number with its first letter, in the order written (numeric for plain forms).
        const std::size_t limit = original->arguments.size() + translation.arguments.size();
        TLetterByNumber expected(limit), written(limit);
        std::vector<const TArgument*> expectedOrder, writtenOrder;
        for (const TArgument& a : original->arguments)
            if (expected.Add(a.number, a.letter))
                expectedOrder.push_back(&a);
        for (const TArgument& a : translation.arguments)
            if (written.Add(a.number, a.letter))
                writtenOrder.push_back(&a);
        // The first number written with a letter where the original has another.
        std::map<std::pair<char, char>, std::string> firstByLetters;
        for (const TArgument* a : writtenOrder)
            if (const char e = expected[a->number]; e != '\0')
                firstByLetters.emplace(std::pair{a->letter, e}, a->number);

        std::vector<std::string> consequences;
        std::unordered_set<std::string> swapped;
        for (const TArgument* a : writtenOrder) {
            const std::string& number = a->number;
            const char letter = a->letter;
            const char wanted = expected[number];
            if (wanted == '\0') {
                consequences.push_back(Numbered(number) + " would name an argument " + original->keyword +
                                       " does not have");
            } else if (wanted != letter) {
                // Two numbers that carry each other's letters name each other's arguments.
                const auto partner = firstByLetters.find({wanted, letter});
                if (partner != firstByLetters.end() && !swapped.contains(number)) {
                    swapped.insert(partner->second);
                    consequences.push_back(Numbered(number) + " and " + Numbered(partner->second) +
                                           " would name each other's arguments");
                } else if (partner == firstByLetters.end()) {
                    consequences.push_back(Numbered(number) + " would be given " + original->keyword + "'s %" + wanted +
                                           " argument in place of a %" + letter);
                }
            }
        }
        // A plural form may spell out the number: where nothing stands in its
        // place and no later argument would take its number.
        const std::string count = pluralForm ? CountNumber(*original) : std::string();
        const std::string other = pluralForm ? OtherInPlace(translation, *original) : std::string();
        const bool countMayGo = !count.empty() && other.empty() &&
                                std::none_of(writtenOrder.begin(), writtenOrder.end(),
                                             [&](auto a) { return !TNumberLess()(a->number, count); });
        for (const TArgument* a : expectedOrder)
            if (written[a->number] == '\0' && !(countMayGo && a->number == count))
                consequences.push_back(original->keyword + "'s " + Numbered(a->number) + " would be left out" +
                                       (a->number == count && !other.empty()
                                            ? " (" + other + " stands in its place and is left as it is)"
                                            : ""));
        if (consequences.empty())
            return;
        Warn(translation.line, translation.keyword + " has " + Texts(translation) + "; " + original->keyword + " has " +
                                   Texts(*original) + ": after renumbering " + Listed(consequences, ""));
    }

    bool OneForm()
    {
        watch_.pluralRead = watch_.pluralRead || !watch_.pluralSet;
        return pluralCount_ == 1;
    }

    // A placeholder of another kind the translation has and its original has not.
    static std::string OtherInPlace(const TField& translation, const TField& original)
    {
        if (translation.otherTexts.empty())
            return {};
        std::unordered_map<std::string, std::size_t> expected;
        for (const std::string& text : original.otherTexts)
            ++expected[text];
        for (const std::string& text : translation.otherTexts)
            if (std::size_t& left = expected[text]; left-- == 0)
                return text;
        return {};
    }

    static std::string Texts(const TField& field)
    {
        std::vector<std::string> texts;
        for (const TArgument& a : field.arguments)
            texts.push_back(a.Text());
        return Listed(texts, "none");
    }

    TPositionalForms positional_;
    const TFindingSink& sink_;
    std::uint64_t lineNumber_ = 0;
    std::string_view lastBreak_; // of the line read last
    std::int64_t counter_ = 1;
    TLineChanges changes_;
    const std::optional<TChangedLines> judged_;
    TFieldSlot field_, msgid_, msgidPlural_;
    // Of the field read, and of those two: from its first quote to its last
    // line's end, lines and their breaks as the catalogue has them.
    std::string quoted_, msgidQuoted_, msgidPluralQuoted_;
    bool afterContext_ = false; // the last keyword read is msgctxt
    // Of the line read: its placeholders, and those the renumbering numbers.
    std::vector<TPlaceholder> placeholders_;
    std::vector<TArgument> arguments_;
    std::vector<std::string> joined_; // a digit after a placeholder would read as part of its number
    bool fuzzyFlag_ = false;          // "#, fuzzy" before the entry to come
    bool fuzzy_ = false;              // the entry read is marked fuzzy
    bool hasContext_ = false;         // the entry read has a msgctxt
    bool inHeader_ = false;           // in the msgstr of the header entry (msgid "")
    int pluralCount_ = 0;             // the header's nplurals
    std::vector<TCheckFinding> pending_;
    TOtherKinds others_;
    // Checked apart from the lines before: what it read of their state
    // before setting it itself, the findings kept, and how many of them
    // the check from the first line would have given by now.
    struct TSegmentWatch {
        bool counterSet = false, counterRead = false; // a reset line; a count before it
        bool entryBegun = false, entryRead = false;   // a new entry; a keyword of the one before
        bool pluralSet = false, pluralRead = false;   // the header's count; a plural form judged by it first
    } watch_;
    bool collect_ = false;
    bool firstBeginsEntry_ = false; // the first line begins an entry, as the options' entries go
    int startPluralCount_ = 0;
    std::vector<TCheckFinding> collected_;
    std::size_t released_ = 0;
};

} // namespace

namespace {

TConversionOptions PassAlone(TPositionalForms positional)
{
    TConversionOptions options;
    options.positional = positional;
    return options;
}

} // namespace

struct TStreamedCheck::TState {
    TState(const TConversionOptions& options, const TFindingSink& sink, const std::optional<TChangedLines>& judged)
        : options(options), sink(sink), checker(this->options, this->sink, judged), lines(checker)
    {}
    // Copies: the check outlives the call that gave them.
    TConversionOptions options;
    TFindingSink sink;
    TCatalogueChecker checker;
    TLineSplitter lines;
};

TStreamedCheck::TStreamedCheck(TPositionalForms positional, const TFindingSink& sink)
    : state_(std::make_unique<TState>(PassAlone(positional), sink, std::nullopt))
{}

TStreamedCheck::TStreamedCheck(const TConversionOptions& options, const TFindingSink& sink)
    : state_(std::make_unique<TState>(options, sink, std::nullopt))
{}

TStreamedCheck::TStreamedCheck(TPositionalForms positional, const TFindingSink& sink, std::uint64_t changedLines,
                               std::uint64_t firstChanged)
    : state_(std::make_unique<TState>(PassAlone(positional), sink, TChangedLines{changedLines, firstChanged}))
{}

TStreamedCheck::~TStreamedCheck() = default;

void TStreamedCheck::Feed(std::string_view piece) { state_->lines.Feed(piece); }

void TStreamedCheck::Finish()
{
    state_->lines.Finish();
    state_->checker.Finish();
}

struct TCheckSegment::TState {
    TState(const TConversionOptions& options) : options(options), checker(this->options, sink), lines(checker) {}
    TConversionOptions options;
    TFindingSink sink; // none: the findings are collected
    TCatalogueChecker checker;
    TLineSplitter lines;
};

TCheckSegment::TCheckSegment(const TConversionOptions& options, int pluralCount)
    : state_(std::make_unique<TState>(options))
{
    state_->checker.Collect(pluralCount);
}

TCheckSegment::~TCheckSegment() = default;

void TCheckSegment::Feed(std::string_view text) { state_->lines.Feed(text); }

bool TCheckSegment::Follows(const TCheckSegment& before) const
{
    return state_->checker.Follows(before.state_->checker);
}

void TCheckSegment::EndAtCut() { state_->checker.EndLines(); }

void TCheckSegment::TakeOver(const TCheckSegment& before) { state_->checker.TakeOver(before.state_->checker); }

void TCheckSegment::Finish()
{
    state_->lines.Finish();
    state_->checker.Finish();
}

std::uint64_t TCheckSegment::Lines() const { return state_->checker.Lines(); }

TChangedLines TCheckSegment::Changed() const { return state_->checker.Changed(); }

const TOtherKinds& TCheckSegment::Others() const { return state_->checker.Others(); }

std::size_t TCheckSegment::TakeFindings(std::vector<TCheckFinding>& into)
{
    return state_->checker.TakeCollected(into);
}

std::size_t TCheckSegment::FindingsHeld() const { return state_->checker.Collected(); }

int TCheckSegment::PluralCountIn(std::string_view text) { return PluralCountOf(text); }

void TCheckSegment::GiveLast(const TChangedLines& changed, const TOtherKinds& others, const TFindingSink& sink)
{
    ::GiveLast(changed, others, sink);
}

void CheckCatalogue(std::string_view text, TPositionalForms positional, const TFindingSink& sink)
{
    TStreamedCheck check(positional, sink);
    check.Feed(text);
    check.Finish();
}

std::vector<TCheckFinding> CheckCatalogue(std::string_view text, TPositionalForms positional)
{
    std::vector<TCheckFinding> findings;
    CheckCatalogue(text, positional, [&](const TCheckFinding& finding) { findings.push_back(finding); });
    return findings;
}

void CheckCatalogue(std::string_view text, const TConversionOptions& options, const TFindingSink& sink)
{
    TStreamedCheck check(options, sink);
    check.Feed(text);
    check.Finish();
}

std::vector<TCheckFinding> CheckCatalogue(std::string_view text, const TConversionOptions& options)
{
    std::vector<TCheckFinding> findings;
    CheckCatalogue(text, options, [&](const TCheckFinding& finding) { findings.push_back(finding); });
    return findings;
}

void CheckCatalogueFile(const TCatalogueFile& file, const TConversionOptions& options, const TFindingSink& sink,
                        std::size_t piece)
{
    TPieceReader reader = file.standardStream ? TPieceReader(TStandardStream::ssInput) : TPieceReader(file.path);
    if (ThreadsBeside(kCheckThreads) != 0) { // a text of one part is checked on this thread all the same
        CheckInParallel([&](char* data, std::size_t count) { return reader.Read(data, count); }, options, sink, piece);
        return;
    }
    TByteBuffer text;
    text.reserve(piece);
    TStreamedCheck check(options, sink);
    while (const std::size_t done = reader.Read(text.data(), piece)) {
        text.resize(done);
        check.Feed(text.view());
    }
    check.Finish();
}
