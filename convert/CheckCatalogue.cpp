#include "convert/CheckCatalogue.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "convert/EntryOptions.h"
#include "convert/Placeholders.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/linebreaks.h"

namespace {

using TKind = TPlaceholder::TKind;

// Argument numbers in numeric order: they have no leading zeros.
struct TNumberLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

// A placeholder the renumbering gives a number, with that number.
struct TArgument {
    std::string number;
    char letter;
    std::string text;
};

// A keyword with its string, over its line and its continuation lines.
struct TField {
    std::string keyword; // "msgid", "msgstr[1]", ...
    std::size_t line = 0;
    std::vector<TArgument> arguments;
    bool hasText = false;          // the string is not empty
    bool leavesPositional = false; // holds a positional form the renumbering leaves
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimmedStart(std::string_view line)
{
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    return line;
}

// Whether the quoted string of a keyword or continuation line holds a byte.
bool QuotesText(std::string_view rest)
{
    const std::size_t open = rest.find('"'), close = rest.rfind('"');
    return open != std::string_view::npos && close > open + 1;
}

// The PO keyword that begins the line (after blanks, as PO allows), or empty.
std::string_view KeywordOf(std::string_view line)
{
    line = TrimmedStart(line);
    std::size_t size = 0;
    while (size < line.size() && !IsBlank(line[size]) && line[size] != '"')
        ++size;
    const std::string_view word = line.substr(0, size);
    if (word == "msgctxt" || word == "msgid" || word == "msgid_plural" || word == "msgstr")
        return word;
    if (word.starts_with("msgstr[") && word.size() > 8 && word.back() == ']' &&
        std::all_of(word.begin() + 7, word.end() - 1, [](char c) { return c >= '0' && c <= '9'; }))
        return word;
    return {};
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

TCheckFinding NotConverted(std::size_t changedLines, std::size_t firstChanged)
{
    return {TCheckFinding::TKind::fkNotConverted, 0,
            changedLines == 1 ? "not converted (1 line would change: line " + std::to_string(firstChanged) + ")"
                              : "not converted (" + std::to_string(changedLines) +
                                    " lines would change; the first is line " + std::to_string(firstChanged) + ")"};
}

class TCatalogueChecker {
public:
    explicit TCatalogueChecker(TPositionalForms positional) : positional_(positional) {}

    void Line(std::string_view line, bool endsInCrLf)
    {
        ++lineNumber_;
        const std::vector<TPlaceholder> placeholders = line.find('%') == std::string_view::npos
                                                           ? std::vector<TPlaceholder>{}
                                                           : PlaceholdersOf(line, positional_);
        if (line.starts_with("msgid") || line.starts_with("msgstr"))
            counter_ = 1; // as the renumbering resets its counter
        std::vector<TArgument> arguments;
        bool leavesPositional = false;
        for (const TPlaceholder& p : placeholders)
            if (p.kind == TKind::pkPositional)
                leavesPositional = true;
            else if (p.kind == TKind::pkRenumbered)
                arguments.push_back({p.number.empty() ? std::to_string(counter_++) : std::string(p.number), p.letter,
                                     std::string(p.text)});
        if (!endsInCrLf || !arguments.empty()) {
            ++changedLines_;
            if (firstChanged_ == 0)
                firstChanged_ = lineNumber_;
        }

        if (line.starts_with("#")) { // a comment, or an obsolete entry
            EndField();
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos)
                fuzzyFlag_ = true;
            return;
        }
        LookAtForms(placeholders);
        const std::string_view rest = TrimmedStart(line);
        if (const std::string_view keyword = KeywordOf(line); !keyword.empty()) {
            EndField();
            if (keyword == "msgctxt" || (keyword == "msgid" && lastKeyword_ != "msgctxt")) { // a new entry
                msgid_.reset();
                msgidPlural_.reset();
                fuzzy_ = std::exchange(fuzzyFlag_, false);
            }
            lastKeyword_ = keyword;
            field_.emplace(TField{std::string(keyword), lineNumber_, std::move(arguments),
                                  QuotesText(rest.substr(keyword.size())), leavesPositional});
        } else if (rest.starts_with("\"") && field_) {
            field_->hasText = field_->hasText || QuotesText(rest);
            field_->leavesPositional = field_->leavesPositional || leavesPositional;
            field_->arguments.insert(field_->arguments.end(), arguments.begin(), arguments.end());
        } else {
            EndField();
        }
    }

    std::vector<TCheckFinding> Findings()
    {
        EndField();
        if (changedLines_ == 0)
            return {};
        std::vector<TCheckFinding> findings;
        findings.push_back(NotConverted(changedLines_, firstChanged_));
        std::stable_sort(warnings_.begin(), warnings_.end(),
                         [](const TCheckFinding& a, const TCheckFinding& b) { return a.line < b.line; });
        findings.insert(findings.end(), warnings_.begin(), warnings_.end());
        if (otherCount_ > 0) {
            std::vector<std::string> shown(otherKinds_.begin(),
                                           otherKinds_.begin() + std::min<std::size_t>(otherKinds_.size(), 5));
            if (otherKinds_.size() > shown.size())
                shown.push_back("...");
            findings.push_back({TCheckFinding::TKind::fkNote, 0,
                                otherCount_ == 1
                                    ? "1 placeholder of another kind (" + Listed(shown, "") + ") is left as it is"
                                    : std::to_string(otherCount_) + " placeholders of other kinds (" +
                                          Listed(shown, "") + ") are left as they are"});
        }
        return findings;
    }

private:
    void Warn(std::size_t line, std::string text)
    {
        warnings_.push_back({TCheckFinding::TKind::fkWarning, line, std::move(text)});
    }

    // What the renumbering leaves, and what printf cannot take, on an entry's line.
    void LookAtForms(const std::vector<TPlaceholder>& placeholders)
    {
        std::vector<std::string> left;
        const TPlaceholder* plain = nullptr;
        const TPlaceholder* positional = nullptr;
        bool convertible = false;
        for (const TPlaceholder& p : placeholders) {
            if (p.kind == TKind::pkPositional) {
                left.emplace_back(p.text);
                convertible = convertible || PositionalFormLength(p.text.data(), p.text.data() + p.text.size()) != 0;
            } else if (p.kind == TKind::pkOther) {
                ++otherCount_;
                if (std::find(otherKinds_.begin(), otherKinds_.end(), p.text) == otherKinds_.end())
                    otherKinds_.emplace_back(p.text);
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
        TField field = std::move(*field_);
        field_.reset();
        if (field.keyword == "msgid")
            msgid_ = std::move(field);
        else if (field.keyword == "msgid_plural")
            msgidPlural_ = std::move(field);
        else if (field.keyword.starts_with("msgstr"))
            Compare(field);
    }

    // A translation against its msgid (msgstr, msgstr[0]) or its msgid_plural
    // (msgstr[1], ...), by the numbers the renumbering gives.
    void Compare(const TField& translation)
    {
        const bool pluralForm = translation.keyword != "msgstr";
        const bool againstPlural = pluralForm && translation.keyword != "msgstr[0]" && msgidPlural_;
        const std::optional<TField>& original = againstPlural ? msgidPlural_ : msgid_;
        // Untranslated, the header, or a guess that msgfmt leaves out; where
        // the translation numbers its arguments itself, its lines are warned of.
        if (!translation.hasText || !original || !original->hasText || fuzzy_ || translation.leavesPositional)
            return;
        std::map<std::string, char, TNumberLess> expected, written;
        for (const TArgument& a : original->arguments)
            expected.emplace(a.number, a.letter);
        for (const TArgument& a : translation.arguments)
            written.emplace(a.number, a.letter);

        std::vector<std::string> consequences;
        std::vector<std::string> swapped;
        for (const auto& [number, letter] : written) {
            const auto it = expected.find(number);
            if (it == expected.end()) {
                consequences.push_back(Numbered(number) + " would name an argument " + original->keyword +
                                       " does not have");
            } else if (it->second != letter) {
                // Two numbers that carry each other's letters name each other's arguments.
                const auto partner = std::find_if(written.begin(), written.end(), [&](const auto& w) {
                    const auto e = expected.find(w.first);
                    return e != expected.end() && w.second == it->second && e->second == letter;
                });
                if (partner != written.end() && std::find(swapped.begin(), swapped.end(), number) == swapped.end()) {
                    swapped.push_back(partner->first);
                    consequences.push_back(Numbered(number) + " and " + Numbered(partner->first) +
                                           " would name each other's arguments");
                } else if (partner == written.end()) {
                    consequences.push_back(Numbered(number) + " would be given " + original->keyword + "'s %" +
                                           it->second + " argument in place of a %" + letter);
                }
            }
        }
        for (const auto& [number, letter] : expected)
            if (!written.contains(number) && !(pluralForm && letter == 'd')) // a plural form may leave out a count
                consequences.push_back(original->keyword + "'s " + Numbered(number) + " would be left out");
        if (consequences.empty())
            return;
        Warn(translation.line, translation.keyword + " has " + Texts(translation) + "; " + original->keyword + " has " +
                                   Texts(*original) + ": after renumbering " + Listed(consequences, ""));
    }

    static std::string Texts(const TField& field)
    {
        std::vector<std::string> texts;
        for (const TArgument& a : field.arguments)
            texts.push_back(a.text);
        return Listed(texts, "none");
    }

    TPositionalForms positional_;
    std::size_t lineNumber_ = 0;
    std::int64_t counter_ = 1;
    std::size_t changedLines_ = 0, firstChanged_ = 0;
    std::optional<TField> field_, msgid_, msgidPlural_;
    std::string lastKeyword_;
    bool fuzzyFlag_ = false; // "#, fuzzy" before the entry to come
    bool fuzzy_ = false;     // the entry read is marked fuzzy
    std::vector<TCheckFinding> warnings_;
    std::size_t otherCount_ = 0;
    std::vector<std::string> otherKinds_;
};

} // namespace

std::vector<TCheckFinding> CheckCatalogue(std::string_view text, TPositionalForms positional)
{
    TCatalogueChecker checker(positional);
    std::size_t begin = 0;
    const auto line = [&](std::size_t end) {
        // The line without its break, as the string list has it.
        std::size_t contentEnd = end;
        if (contentEnd > begin && text[contentEnd - 1] == '\n')
            --contentEnd;
        if (contentEnd > begin && text[contentEnd - 1] == '\r')
            --contentEnd;
        checker.Line(text.substr(begin, contentEnd - begin), end - contentEnd == 2);
        begin = end;
    };
    ForEachBreakEnd(text, line);
    if (begin < text.size()) // a last line without a break
        line(text.size());
    return checker.Findings();
}

std::vector<TCheckFinding> CheckCatalogue(std::string_view text, const TConversionOptions& options)
{
    std::vector<TCheckFinding> findings = CheckCatalogue(text, options.positional);
    if (options.PassAlone())
        return findings;
    // Converted or not as the conversion with these options would leave it.
    const TChangedLines changed = ChangedLines(text, options);
    if (changed.count == 0)
        return {};
    std::erase_if(findings, [](const TCheckFinding& f) { return f.kind == TCheckFinding::TKind::fkNotConverted; });
    findings.insert(findings.begin(), NotConverted(changed.count, changed.first));
    return findings;
}

std::vector<TCheckFinding> CheckCatalogueFile(const TCatalogueFile& file, const TConversionOptions& options)
{
    TByteBuffer text;
    {
        TFileStream stream = file.standardStream ? TFileStream(TStandardStream::ssInput)
                                                 : TFileStream(file.path, TFileMode::fmOpenRead);
        stream.ReadToEnd(text);
    }
    return CheckCatalogue(text.view(), options);
}
