/*
 * Checks the hexadecimal reader with two tables: texts with the value they give, and texts that
 * must raise EConvertError with an exact message naming the offending character.
 */
#include "conversion/Hex2Int.h"
#include "rtl/Errors.h"

#include <gtest/gtest.h>

namespace {

struct ValueCase {
    const char* text;
    std::int32_t value;
};

// Of nine digits the last eight remain: "123456789" loses its leading 1. Eight F digits set all 32
// bits, which reads as -1.
constexpr ValueCase kValues[] = {
    {"", 0},   {"00", 0},   {"4A", 74},  {"4a", 74},  {"FF", 255}, {"ff", 255},
    {"7", 7},  {"C", 12},   {"c", 12},   {"0f", 15},  {"A0", 160},
    // No length check: the value wraps in 32 bits.
    {"7FFFFFFF", INT32_MAX}, {"FFFFFFFF", -1}, {"123456789", 0x23456789},
};

TEST(Hex2Int, ReadsHexDigitsMostSignificantFirst)
{
    for (const auto& c : kValues)
        EXPECT_EQ(conversion::Hex2Int(c.text), c.value) << "Hex2Int(\"" << c.text << "\")";
}

struct ErrorCase {
    // A view and not a plain pointer, so that the row holding a NUL byte keeps its length of 1.
    std::string_view text;
    const char* named; // the character the message names, as UTF-8
};

// Bytes from 0x80 up are named by their Windows-1252 character: 0x80 is the euro sign.
const ErrorCase kErrors[] = {
    {"g1", "G"},            // named after upper-casing
    {"1z", "Z"},            // after the 1 was accepted
    {" 5", " "},
    {"+1", "+"}, {"-1", "-"}, {"$F", "$"}, {"0x", "X"}, {"x0", "X"},
    {"1.", "."}, {":0", ":"},
    {"\xE9", "\u00E9"},     // non-ASCII letters are not upper-cased
    {"\x80", "\u20AC"},
    {std::string_view("\0", 1), "\0"},
};

TEST(Hex2Int, RaisesForTheFirstCharacterThatIsNotADigit)
{
    for (const auto& c : kErrors) {
        try {
            conversion::Hex2Int(c.text);
            ADD_FAILURE() << "no error for \"" << c.text << "\"";
        } catch (const rtl::EConvertError& e) {
            // Measured as a C string, the NUL row's name would come out empty, so its length is
            // set to 1.
            const std::string named(c.named, c.named[0] == '\0' ? 1 : std::char_traits<char>::length(c.named));
            EXPECT_EQ(std::string(e.Message()), "''" + named + "'' is not a valid integer value");
        }
    }
}

}  // namespace
