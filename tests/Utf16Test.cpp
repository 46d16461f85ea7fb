#include "rtl/Utf16.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_view_literals;

TEST(Utf16, RoundTripsEveryEncodingLength)
{
    const struct {
        std::string_view utf8;
        std::u16string_view utf16;
    } cases[] = {
        {""sv, u""sv},
        {"plain.hex"sv, u"plain.hex"sv},
        {"\xC3\xA9"sv, u"\u00E9"sv},                    // two bytes
        {"\xE2\x82\xAC"sv, u"\u20AC"sv},                // three bytes
        {"\xEF\xBF\xBF"sv, u"\uFFFF"sv},                 // last of the BMP
        {"\xF0\x9F\x98\x80"sv, u"\U0001F600"sv},        // a surrogate pair
        {"\xF4\x8F\xBF\xBF"sv, u"\U0010FFFF"sv},        // the last code point
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::Utf8ToUtf16(c.utf8), std::u16string(c.utf16)) << c.utf8;
        EXPECT_EQ(rtl::Utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(rtl::Utf8ToUtf16ForDisplay(c.utf8), c.utf16) << c.utf8;
    }
}

TEST(Utf16, RefusesWhatIsNotUtf8)
{
    for (const std::string_view bad : {"\x80"sv, "a\xFF"sv, "\xC3"sv, "\xE2\x82"sv,
                                       "\xC0\xAE"sv,          // overlong "."
                                       "\xE0\x80\xAF"sv,      // overlong "/"
                                       "\xED\xA0\x80"sv,      // a surrogate
                                       "\xF4\x90\x80\x80"sv,  // above U+10FFFF
                                       "\xF8\x88\x80\x80\x80"sv, "\xC3\x28"sv})
        EXPECT_EQ(rtl::Utf8ToUtf16(bad), std::nullopt) << testing::PrintToString(bad);
}

TEST(Utf16, LoneSurrogatesBecomeNamesThatAreRefused)
{
    for (const std::u16string_view lone : {u"a\xD800"sv, u"\xDC00z"sv, u"\xDBFF\xDBFF"sv}) {
        const std::string utf8 = rtl::Utf16ToUtf8(lone);
        EXPECT_EQ(rtl::Utf8ToUtf16(utf8), std::nullopt);
    }
}

// Text for a console shows what it holds: nothing is dropped, and the characters around a
// bad byte stay as they are.
TEST(Utf16, ForDisplayMarksEachBadByteAndKeepsTheRest)
{
    const struct {
        std::string_view utf8;
        std::u16string_view shown;
    } cases[] = {
        {"a\x80z"sv, u"a\uFFFDz"sv},
        {"\xFF\xFE"sv, u"\uFFFD\uFFFD"sv},
        {"x\xC3"sv, u"x\uFFFD"sv},                          // cut off at the end
        {"\xE2\x82!"sv, u"\uFFFD\uFFFD!"sv},               // cut off inside
        {"\xC0\xAE"sv, u"\uFFFD\uFFFD"sv},                 // overlong "."
        {"\xF4\x90\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv}, // above U+10FFFF
        {"''\xC2\xAD''"sv, u"''\u00AD''"sv},               // a message naming a soft hyphen
        {"\xD0\x9F\xD1\x80\xC3\xA9\xF0\x9F\x98\x80.hex"sv, u"\u041F\u0440\u00E9\U0001F600.hex"sv},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::Utf8ToUtf16ForDisplay(c.utf8), std::u16string(c.shown)) << testing::PrintToString(c.utf8);
}

TEST(Utf16, ForDisplayGivesBackLoneSurrogatesOfNames)
{
    for (const std::u16string_view lone : {u"a\xD800"sv, u"\xDC00z"sv, u"\xDBFF\xDBFF"sv})
        EXPECT_EQ(rtl::Utf8ToUtf16ForDisplay(rtl::Utf16ToUtf8(lone)), std::u16string(lone));
}

}  // namespace
