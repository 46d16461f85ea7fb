/*
 * Checks the small string, number, code page and error message helpers in rtl against tables and
 * single values. The tests share no state and may run in any order. Where messages or names depend
 * on the system, the expected text is chosen with _WIN32.
 */
#include "rtl/AnsiCodePage.h"
#include "rtl/DisplayName.h"
#include "rtl/Errors.h"
#include "rtl/Strings.h"

#include <gtest/gtest.h>

namespace {

struct CopyCase {
    const char* text;
    std::int64_t index;
    std::int64_t count;
    const char* expected;
};

// Indexes count from 1, so in "abcdef" index 6 is the "f" and index 7 is already past the end. A
// count of zero or less gives an empty text.
constexpr CopyCase kCopyCases[] = {
    {"abcdef", 1, 3, "abc"},
    {"abcdef", 4, 999, "def"},     // count past the end stops at the end
    {"abcdef", 0, 2, "ab"},        // index below 1 counts as 1
    {"abcdef", -5, 2, "ab"},
    {"abcdef", 6, 1, "f"},
    {"abcdef", 7, 1, ""},          // index past the end
    {"abcdef", 2, 0, ""},
    {"abcdef", 2, -1, ""},
    {"", 1, 5, ""},
};

TEST(Copy, ClampsIndexAndCount)
{
    for (const auto& c : kCopyCases)
        EXPECT_EQ(rtl::Copy(c.text, c.index, c.count), c.expected)
            << "Copy(\"" << c.text << "\", " << c.index << ", " << c.count << ")";
}

TEST(UpperCase, ChangesOnlyAsciiLetters)
{
    // "`" comes just before "a" and "{" just after "z", so a range that is one too wide at either
    // end would change them.
    EXPECT_EQ(rtl::UpperCase("az09AZ-{`"), "AZ09AZ-{`");
    EXPECT_EQ(rtl::UpperCase("\xE9\xFF"), "\xE9\xFF"); // é and ÿ stay
}

TEST(StrToInt, AcceptsDecimalIntegers)
{
    EXPECT_EQ(rtl::StrToInt("0"), 0);
    EXPECT_EQ(rtl::StrToInt("9"), 9);
    // The two ends of the 32-bit range must be accepted; 2147483648, one more than the largest, is
    // among the rejected texts below.
    EXPECT_EQ(rtl::StrToInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(rtl::StrToInt("+2147483647"), INT32_MAX);
}

TEST(StrToInt, RejectsEverythingElseNamingTheText)
{
    for (const char* bad : {"", " ", "+", "-", "$", "X", "G", "2147483648", "1 "}) {
        try {
            rtl::StrToInt(bad);
            // Records the failure and goes on, so the remaining texts are still tried.
            ADD_FAILURE() << "no error for \"" << bad << "\"";
        } catch (const rtl::EConvertError& e) {
            // The message puts two single quotes on either side of the text, even when the text is
            // empty.
            EXPECT_EQ(std::string(e.Message()), std::string("''") + bad + "'' is not a valid integer value");
        }
    }
}

TEST(AnsiCodePage, DecodesWindows1252)
{
    EXPECT_EQ(rtl::AnsiToUtf8("A~"), "A~");
    EXPECT_EQ(rtl::AnsiToUtf8("\x80"), "\u20AC");      // euro sign
    EXPECT_EQ(rtl::AnsiToUtf8("\x81"), "\u0081");      // undefined: same number
    EXPECT_EQ(rtl::AnsiToUtf8("\x9F"), "\u0178");
    EXPECT_EQ(rtl::AnsiToUtf8("\xE9\xFF"), "\u00E9\u00FF");
    // The length is given because a view made from the bare literal would end before the zero
    // byte.
    EXPECT_EQ(rtl::AnsiToUtf8(std::string_view("\0", 1)), std::string(1, '\0'));
}

TEST(InOutError, MessagesFollowTheCode)
{
    EXPECT_STREQ(rtl::EInOutError(2, "x").what(), "The specified file was not found");
#ifdef _WIN32
    // The name appears in the message for code 3, while the messages checked for the other codes
    // leave it out.
    EXPECT_STREQ(rtl::EInOutError(3, "a/b c").what(), "Invalid file name - a\\b c");
#else
    EXPECT_STREQ(rtl::EInOutError(3, "a/b c").what(), "Invalid file name - a/b c");
#endif
    EXPECT_STREQ(rtl::EInOutError(4, "x").what(), "Too many open files");
    EXPECT_STREQ(rtl::EInOutError(5, "x").what(), "File access denied");
    EXPECT_STREQ(rtl::EInOutError(32, "x").what(), "I/O error 32");
    EXPECT_EQ(rtl::EInOutError(123, "x").ErrorCode(), 123);
}

// Names in messages carry the system's own separator, whichever one they came with; on
// other systems a backslash is a character of the name.
TEST(DisplayName, ShowsTheSystemsSeparator)
{
    const struct {
        std::string given;
        std::string onWindows;
    } cases[] = {
        {"a.hex", "a.hex"},
        {"C:/fw/build 7/a.hex", "C:\\fw\\build 7\\a.hex"},
        {"//server/share/a.hex", "\\\\server\\share\\a.hex"},
        {"C:\\fw/mixed\\a.hex", "C:\\fw\\mixed\\a.hex"},
        {"Z:/tmp/\xD0\x9F\xD1\x80.hex", "Z:\\tmp\\\xD0\x9F\xD1\x80.hex"},
        {"../up/a.hex", "..\\up\\a.hex"},
    };
    // The Cyrillic row checks that bytes above 127 pass through. No byte of a multi-byte UTF-8
    // character equals "/" or "\", so replacing separators byte by byte cannot damage a name.
    for (const auto& c : cases) {
#ifdef _WIN32
        EXPECT_EQ(rtl::DisplayName(c.given), c.onWindows);
#else
        EXPECT_EQ(rtl::DisplayName(c.given), c.given);
#endif
    }
}

}  // namespace
