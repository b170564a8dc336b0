// UTF-8 to UTF-16 and back, as the Windows calls and the task dialog get
// their text.

#include "platform/rtl/unicode.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Unicode, ConvertsEveryPlaneBothWays)
{
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"plain ASCII %s\r\n", u"plain ASCII %s\r\n"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xC3\xBC \xCE\xB1\xCE\xB2\xCE\xB3", u"\u00FC \u03B1\u03B2\u03B3"},                 // two bytes
        {"\xE7\xBF\xBB\xE8\xA8\xB3 \xEF\xBB\xBF\xEF\xBF\xBD", u"\u7FFB\u8A33 \uFEFF\uFFFD"}, // three
        {"\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", u"\U0001F600 \U0010FFFF"},                     // four: a pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Unicode, ReplacesWhatIsNoCharacter)
{
    // The text around each is kept, and what stands for it is U+FFFD only (how
    // many of them differs between the system's conversion and ours).
    const std::string invalid[] = {
        "\x80",             // a lone continuation byte
        "\xC0\xAF",         // an overlong '/'
        "\xED\xA0\x80",     // a surrogate
        "\xF5\x80\x80\x80", // past U+10FFFF
        "\xFF",
        "\xE7\xBF", // a sequence cut short
    };
    for (const std::string& bytes : invalid) {
        const std::u16string text = Utf8ToUtf16("a" + bytes + "z");
        ASSERT_GE(text.size(), 3u) << bytes;
        EXPECT_EQ(text.front(), u'a');
        EXPECT_EQ(text.back(), u'z');
        EXPECT_EQ(text.find_first_not_of(u'\uFFFD', 1), text.size() - 1) << bytes;
        EXPECT_EQ(Utf8ToUtf16("a" + bytes).substr(0, 2), u"a\uFFFD") << "at the end: " << bytes;
    }
    EXPECT_EQ(Utf8ToUtf16("a\x80z"), u"a\uFFFDz") << "one byte, one replacement";
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800z"), "a\xEF\xBF\xBDz") << "a lone high surrogate";
    EXPECT_EQ(Utf16ToUtf8(u"a\xDC00"), "a\xEF\xBF\xBD") << "a lone low surrogate";
}

TEST(Unicode, ValidConversionRefusesALoneSurrogate)
{
    const struct {
        std::u16string utf16;
        std::optional<std::string> utf8;
    } cases[] = {
        {u"", ""},
        {u"plain", "plain"},
        {u"\U0001F600 \U0010FFFF", "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {u"\uFFFD", "\xEF\xBF\xBD"},     // the replacement character itself is valid
        {u"a\xD800z", std::nullopt},     // a lone high surrogate
        {u"a\xD83D", std::nullopt},      // a high one at the end
        {u"\xDC00z", std::nullopt},      // a lone low one
        {u"\xDE00\xD83D", std::nullopt}, // a pair the wrong way round
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidUtf16ToUtf8(c.utf16), c.utf8) << Utf16ToUtf8(c.utf16);
    }
}

} // namespace
