/*
 * Turns the text of a template into a tree of objects in a single pass. ParseTemplate builds a
 * TParser, which pulls tokens from its TLexer and keeps one token of lookahead; that token alone
 * decides which kind of statement follows. Line breaks are not tokens: each token carries its line
 * number, and the parser compares those numbers to find where a statement ends. The first mistake,
 * in a token or in the grammar, throws ETemplateError and the unfinished tree is dropped. Lexer
 * and parser hold references to the caller's strings, which must outlive them.
 */
#include "platform/rtl/templates.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/rtl/unicode.h"

// The base is built first and from the parameters, since the members of the same names do not
// exist yet at that point.
ETemplateError::ETemplateError(const std::string& fileName, int line, const std::string& what)
    : Exception(fileName + "(" + std::to_string(line) + "): " + what), fileName(fileName), line(line)
{}

namespace {

enum class TTokenKind { End, Name, Integer, String, Symbol };

struct TToken {
    TTokenKind kind = TTokenKind::End;
    std::string text; // Name: the name; String: the bytes; Symbol: the character
    long long integer = 0;
    int line = 1;
};

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// Ignores case, provided the keyword is given in lower case. Setting bit 0x20 turns 'E' (0x45)
// into 'e' (0x65) and leaves digits and dots as they are; '_' becomes 0x7F, which matches no
// letter.
bool SameWord(const std::string& a, const char* keyword)
{
    std::size_t i = 0;
    for (; i < a.size() && keyword[i]; ++i)
        if ((a[i] | 0x20) != keyword[i])
            return false;
    // Both must end together: "en" and "ending" get through the loop against "end" and fail here.
    return i == a.size() && !keyword[i];
}

std::string DescribeChar(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and fail the first test, so they too
    // are shown in hexadecimal.
    if (c > ' ' && c < 127)
        return std::string("'") + c + "'";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X", static_cast<unsigned char>(c));
    return buffer;
}

// Splits the text into names (dotted paths included), integers, strings and
// the symbols = : [ ] , +; skips blanks and // comments.
class TLexer {
public:
    TLexer(const std::string& fileName, const std::string& text) : file_(fileName), text_(text)
    {
        if (text_.starts_with("\xEF\xBB\xBF")) // a UTF-8 byte order mark
            pos_ = 3;
    }

    // At the end of the text this returns an End token without moving, so further calls give End
    // again.
    TToken Next()
    {
        SkipBlanks();
        TToken token;
        // Taken after the blanks, so that it is the line the token itself stands on. No token
        // spans a line break.
        token.line = line_;
        if (pos_ >= text_.size())
            return token;
        char c = text_[pos_];
        if (IsNameStart(c))
            ReadName(token);
        else if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$')))
            ReadInteger(token);
        else if (c == '\'' || c == '#')
            ReadString(token);
        else if (c == '=' || c == ':' || c == '[' || c == ']' || c == ',' || c == '+') {
            token.kind = TTokenKind::Symbol;
            token.text = c;
            ++pos_;
        } else
            Fail("unexpected " + DescribeChar(c));
        return token;
    }

    [[noreturn]] void Fail(const std::string& what) const { throw ETemplateError(file_, line_, what); }

private:
    // Past the end this yields a zero byte, which equals none of the characters the callers look
    // for, so they need no bounds test of their own.
    char Peek(std::size_t ahead) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

    // Reads without a bounds test: callers check pos_ against the size first.
    bool AtLineBreak() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    void SkipBlanks()
    {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            // CR LF counts as one line: its CR is skipped as a blank below and the LF is counted.
            // A CR alone counts here.
            if (c == '\n' || (c == '\r' && Peek(1) != '\n')) {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && Peek(1) == '/') {
                // Stops before the line break, so that the outer loop counts the line.
                while (pos_ < text_.size() && !AtLineBreak())
                    ++pos_;
            } else {
                break;
            }
        }
    }

    void ReadName(TToken& token)
    {
        token.kind = TTokenKind::Name;
        std::size_t start = pos_;
        for (;;) {
            while (pos_ < text_.size() && IsNameChar(text_[pos_]))
                ++pos_;
            // A dot belongs to the name only when another name part follows: "Font.Name" is one
            // token, while in "Font." the dot is left over and fails in Next.
            if (Peek(0) == '.' && IsNameStart(Peek(1)))
                ++pos_;
            else
                break;
        }
        token.text = text_.substr(start, pos_ - start);
    }

    void ReadInteger(TToken& token)
    {
        token.kind = TTokenKind::Integer;
        bool negative = text_[pos_] == '-';
        if (negative)
            ++pos_;
        int base = 10;
        if (text_[pos_] == '$') {
            base = 16;
            ++pos_;
        }
        std::size_t start = pos_;
        while (pos_ < text_.size() && (base == 16 ? IsHexDigit(text_[pos_]) : IsDigit(text_[pos_])))
            ++pos_;
        // Only '$' can lead here, since Next lets in a '-' only before a digit or '$'.
        if (pos_ == start)
            Fail("hexadecimal digits expected after '$'");
        if (Peek(0) == '.' && IsDigit(Peek(1)))
            Fail("floating-point values are not supported");
        // Without this, 12px would be read as the integer 12 followed by a name. The message shows
        // the first wrong character: '12p'.
        if (pos_ < text_.size() && IsNameChar(text_[pos_]))
            Fail("bad number '" + text_.substr(start, pos_ - start + 1) + "'");
        // Parse with the sign so that the most negative value fits.
        std::string digits = (negative ? "-" : "") + text_.substr(start, pos_ - start);
        // from_chars takes a minus sign but no '$'. So -$8000000000000000 is passed as
        // "-8000000000000000" in base 16 and just fits, while the same digits without the sign are
        // out of range.
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), token.integer, base);
        if (error != std::errc() || end != digits.data() + digits.size())
            Fail("integer out of range");
    }

    // Quoted pieces ('' is a quote) and #code characters, written without
    // blanks between them, form one string. The codes are UTF-16 code units, so
    // a character past U+FFFF is written as its surrogate pair (#$D83D#$DE00);
    // a code past U+FFFF is taken as the character itself.
    void ReadString(TToken& token)
    {
        token.kind = TTokenKind::String;
        while (pos_ < text_.size()) {
            if (text_[pos_] == '\'')
                ReadQuoted(token.text);
            else if (text_[pos_] == '#')
                ReadCharCodes(token.text);
            else
                break;
        }
    }

    void ReadQuoted(std::string& out)
    {
        ++pos_;
        for (;;) {
            // A string cannot run over a line break; a longer one is joined with '+' by the
            // parser.
            if (pos_ >= text_.size() || AtLineBreak())
                Fail("unterminated string");
            char c = text_[pos_++];
            if (c != '\'') {
                // In 'it''s' the first quote after "it" is followed by another, so one quote is
                // added and reading goes on; the last quote stands alone and ends the piece.
                out += c;
            } else if (Peek(0) == '\'') {
                out += '\'';
                ++pos_;
            } else {
                return;
            }
        }
    }

    // A run of #codes, converted as one UTF-16 text so that pairs join.
    void ReadCharCodes(std::string& out)
    {
        std::size_t start = pos_;
        std::u16string units;
        while (Peek(0) == '#') {
            char32_t code = ReadCharCode();
            if (code > 0xFFFF) {
                // For #$1F600 the offset is 0xF600: its upper bits, 0x3D, give 0xD83D and its
                // lower ten, 0x200, give 0xDE00.
                units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
                units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                units += static_cast<char16_t>(code);
            }
        }
        // Both halves of a pair must stand in the same run. A quoted piece between them, even an
        // empty one, ends the run and leaves the first half unpaired.
        std::optional<std::string> text = ValidUtf16ToUtf8(units);
        if (!text)
            Fail("unpaired surrogate in " + text_.substr(start, pos_ - start));
        out += *text;
    }

    // Called with pos_ on the '#'. Leaves pos_ after the last digit, where the caller looks for
    // the next '#'.
    char32_t ReadCharCode()
    {
        ++pos_;
        int base = 10;
        if (Peek(0) == '$') {
            base = 16;
            ++pos_;
        }
        std::size_t start = pos_;
        while (pos_ < text_.size() && (base == 16 ? IsHexDigit(text_[pos_]) : IsDigit(text_[pos_])))
            ++pos_;
        unsigned long code = 0;
        auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, code, base);
        // The limit is the last Unicode code point, which keeps the surrogate arithmetic in the
        // caller within range. A number too large for the type is reported through error.
        if (pos_ == start || error != std::errc() || code > 0x10FFFF)
            Fail("bad character code");
        return static_cast<char32_t>(code);
    }

    const std::string& file_;
    const std::string& text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Every statement (object header, property, end) stands on its own line;
// objects nest through an explicit stack, so depth costs no call stack.
class TParser {
public:
    // Loads the first token, as the other methods expect token_ to be filled. A mistake in that
    // token is thrown from here, before Parse runs.
    TParser(const std::string& fileName, const std::string& text) : file_(fileName), lexer_(fileName, text)
    {
        Advance();
    }

    TTemplate Parse()
    {
        TTemplate result;
        result.fileName = file_;
        if (!IsObjectKeyword())
            Fail(token_.line, "'object' expected");
        // The objects begun but not yet ended, root first and innermost last. Properties and 'end'
        // apply to the last one.
        std::vector<TTemplateObject> open;
        open.push_back(ParseHeader());
        while (!open.empty()) {
            // Reported at the line of the innermost open object's header, not at the end of the
            // text.
            if (token_.kind == TTokenKind::End)
                Fail(open.back().line, "'end' missing for object " + open.back().name);
            if (IsObjectKeyword()) {
                open.push_back(ParseHeader());
            } else if (IsKeyword("end")) {
                int line = token_.line;
                Advance();
                EndStatement(line);
                // Moved out before the pop destroys it. With the stack then empty it is the root,
                // and the loop ends; otherwise it joins the children of the object now on top.
                TTemplateObject done = std::move(open.back());
                open.pop_back();
                (open.empty() ? result.root : open.back().children.emplace_back()) = std::move(done);
            } else if (token_.kind == TTokenKind::Name) {
                open.back().properties.push_back(ParseProperty());
            } else {
                Fail(token_.line, "property, 'object' or 'end' expected");
            }
        }
        if (token_.kind != TTokenKind::End)
            Fail(token_.line, "text after the final 'end'");
        return result;
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const { throw ETemplateError(file_, line, what); }

    void Advance() { token_ = lexer_.Next(); }

    bool IsKeyword(const char* keyword) const
    {
        return token_.kind == TTokenKind::Name && SameWord(token_.text, keyword);
    }

    bool IsObjectKeyword() const { return IsKeyword("object") || IsKeyword("inherited"); }

    bool IsSymbol(char c) const { return token_.kind == TTokenKind::Symbol && token_.text[0] == c; }

    // The current token, when it is of the kind and still on the statement's line.
    bool OnLine(TTokenKind kind, int line) const { return token_.kind == kind && token_.line == line; }

    void Expect(char symbol, int line)
    {
        if (!IsSymbol(symbol) || token_.line != line)
            Fail(line, std::string("'") + symbol + "' expected");
        Advance();
    }

    // The lexer reads a dotted path as one name, so paths are refused here. Keywords are not: a
    // component may be called "end".
    std::string ExpectPlainName(int line, const char* what)
    {
        if (!OnLine(TTokenKind::Name, line) || token_.text.find('.') != std::string::npos)
            Fail(line, std::string(what) + " expected");
        std::string name = std::move(token_.text);
        Advance();
        return name;
    }

    void EndStatement(int lastLine)
    {
        // The end of the text also ends a statement, so the last line needs no line break.
        if (token_.kind != TTokenKind::End && token_.line == lastLine)
            Fail(lastLine, "end of line expected");
    }

    TTemplateObject ParseHeader()
    {
        TTemplateObject object;
        object.line = token_.line;
        object.inherited = IsKeyword("inherited");
        Advance();
        object.name = ExpectPlainName(object.line, "component name");
        Expect(':', object.line);
        object.className = ExpectPlainName(object.line, "class name");
        EndStatement(object.line);
        return object;
    }

    TTemplateProperty ParseProperty()
    {
        TTemplateProperty property;
        property.line = token_.line;
        // The text can be moved out because Advance replaces the whole token next.
        property.path = std::move(token_.text);
        Advance();
        Expect('=', property.line);
        property.value = ParseValue(property.line);
        return property;
    }

    TTemplateValue ParseValue(int line)
    {
        TTemplateValue value;
        int lastLine = line; // a string joined with '+' may go on over lines
        if (OnLine(TTokenKind::String, line)) {
            value.kind = TTemplateValue::String;
            value.text = std::move(token_.text);
            Advance();
            while (IsSymbol('+')) {
                Advance();
                if (token_.kind != TTokenKind::String)
                    Fail(token_.line, "string expected after '+'");
                value.text += token_.text;
                lastLine = token_.line;
                Advance();
            }
        } else if (OnLine(TTokenKind::Integer, line)) {
            value.kind = TTemplateValue::Integer;
            value.integer = token_.integer;
            Advance();
        } else if (OnLine(TTokenKind::Name, line) && !IsKeyword("end") && !IsObjectKeyword()) {
            // May be a dotted path. The keywords are refused as values, so "Width = end" fails.
            value.kind = TTemplateValue::Identifier;
            value.text = std::move(token_.text);
            Advance();
        } else if (IsSymbol('[') && token_.line == line) {
            value.kind = TTemplateValue::Set;
            value.items = ParseSetItems(line);
        } else {
            Fail(line, "value expected");
        }
        EndStatement(lastLine);
        return value;
    }

    // Starts on the '[' and consumes the ']'. The whole set must stand on one line.
    std::vector<std::string> ParseSetItems(int line)
    {
        std::vector<std::string> items;
        Advance();
        if (IsSymbol(']') && token_.line == line) {
            Advance();
            return items;
        }
        for (;;) {
            // A name must follow each comma, so [a,] fails here; the empty set was handled above.
            items.push_back(ExpectPlainName(line, "set element"));
            if (IsSymbol(']') && token_.line == line) {
                Advance();
                return items;
            }
            Expect(',', line);
        }
    }

    const std::string& file_;
    TLexer lexer_;
    TToken token_;
};

} // namespace

TTemplate ParseTemplate(const std::string& fileName, const std::string& text)
{
    return TParser(fileName, text).Parse();
}
