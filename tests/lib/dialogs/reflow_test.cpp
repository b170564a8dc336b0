/*
 * Checks QMXReflowMessageText with fixed examples, under several Windows versions, and on every
 * short text over a small alphabet. The examples settle how each kind of break is treated, the
 * version test expects the text untouched before 6.0, and the last test expects a second reflow to
 * change nothing. TWindowsVersionScope sets a version for its own block; elsewhere the default
 * version applies, on which texts are reflowed.
 */
#include <gtest/gtest.h>

#include "lib/QMXDialogs.h"
#include "tests/support/version_scope.h"

namespace {

TEST(ReflowMessageText, FromVistaOn)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Translation file processed OK.", "Translation file processed OK."},
        {"line one\r\nline two\r\n\r\nline three", "line one line two\r\n\r\nline three"},
        {"a \r\nb", "a b"},
        {"a\r\n b", "a b"},
        {"a \r\n b", "a  b"},              // only the space after the break is taken in
        {"a\r\n\r\n\r\nb", "a\r\n\r\n b"}, // the odd break of three becomes a space
        {"a\r\n\r\n\r\n\r\nb", "a\r\n\r\n\r\n\r\nb"},
        {"a\rb", "a\r\n\r\nb"}, // a lone CR is a paragraph break
        {"a\nb", "a\nb"},       // a lone LF is left alone
        {"a\n\rb", "a\n\r\n\r\nb"},
        {"\r\nstart and end\r\n", " start and end "},
        {"a\r\n\r\nb\r\nc\r\n\r\n", "a\r\n\r\nb c\r\n\r\n"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(QMXReflowMessageText(text), expected) << testing::PrintToString(text);
        // A finished text must survive another pass, so each expected value is also used as input.
        EXPECT_EQ(QMXReflowMessageText(expected), expected) << testing::PrintToString(text);
    }
}

TEST(ReflowMessageText, UnchangedBeforeVista)
{
    const std::string text = "line one\r\nline two\r\n\r\nline three\rfour";
    const int versions[][3] = {{2, 5, 1}, {2, 5, 2}, {2, 4, 0}, {1, 4, 90}};
    for (const auto& v : versions) {
        TWindowsVersionScope version(v[0], v[1], v[2]);
        EXPECT_EQ(QMXReflowMessageText(text), text) << v[0] << ' ' << v[1] << '.' << v[2];
    }
    // Shows that this text does change once reflowing applies; otherwise the loop above would
    // prove nothing.
    TWindowsVersionScope vista(2, 6, 0);
    EXPECT_NE(QMXReflowMessageText(text), text);
}

// Every text of up to eight characters over CR, LF, space and a letter.
TEST(ReflowMessageText, ReflowingTwiceEqualsReflowingOnce)
{
    const char alphabet[] = {'\r', '\n', ' ', 'a'};
    // Lengths are tried in ascending order, so the first failure kept is also one of the shortest.
    std::string smallestFailure;
    long checked = 0;
    for (std::size_t length = 0; length <= 8; ++length) {
        // One index into alphabet per character, counted up like an odometer with the lowest place
        // first.
        std::vector<int> digits(length, 0);
        for (bool more = true; more;) {
            std::string text;
            for (int d : digits)
                text.push_back(alphabet[d]);
            std::string once = QMXReflowMessageText(text);
            if (QMXReflowMessageText(once) != once && smallestFailure.empty())
                smallestFailure = text;
            ++checked;
            more = false;
            // A digit that reaches 4 returns to 0 and carries into the next: {3, 0} becomes {0,
            // 1}. When all of them wrap, or there are none, more stays false and this length is
            // done.
            for (std::size_t i = 0; i < length && !more; ++i) {
                if (++digits[i] < 4)
                    more = true;
                else
                    digits[i] = 0;
            }
        }
    }
    EXPECT_EQ(checked, (1 + 4 + 16 + 64 + 256 + 1024 + 4096 + 16384 + 65536)); // the enumeration covered them all
    EXPECT_EQ(smallestFailure, "") << "smallest text that reflows differently twice: "
                                   << testing::PrintToString(smallestFailure);
}

} // namespace
