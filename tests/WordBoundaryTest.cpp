/*
 * Runs a table of lines and offsets through WordAt, NextWordStart and PreviousWordStart, so that
 * the three share one idea of a word: a run of characters that are not white space, punctuation
 * included. A second test reads the same characters once as Latin-1 bytes and once as UTF-16 and
 * expects equal answers at each offset. Offsets count UTF-16 units, and the line's length is
 * itself a valid offset.
 */
#include "textstore/WordBoundary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

namespace {

using textstore::LineText;

struct WordCase {
    const char* name;
    std::u16string_view line;
    // An offset into the line, from 0 to its length; it may fall inside a surrogate pair.
    std::size_t at;
    std::size_t from; // WordAt
    std::size_t to;
    std::size_t next;     // NextWordStart
    std::size_t previous; // PreviousWordStart
};

// In "a, b.c d", offset 4 is the dot: the word is 3 to 6, the next one starts at 7.
const WordCase kWords[] = {
    {"a word", u"one two", 1, 0, 3, 4, 0},
    {"a run of dots is a word", u"..Hi....", 3, 0, 8, 8, 0},
    {"punctuation belongs to its word", u"a, b.c d", 4, 3, 6, 7, 3},
    {"white space is a run of its own", u"ab   cd", 3, 2, 5, 5, 0},
    {"a tab is white space", u"ab\tcd", 4, 3, 5, 5, 3},
    {"a no-break space is white space", u"ab\u00A0cd", 1, 0, 2, 3, 0},
    {"an ideographic space is white space", u"\u65E5\u3000\u672C", 0, 0, 1, 2, 0},
    {"at a line's end, the word before", u"ab cd", 5, 3, 5, 5, 3},
    {"at a line's end after a space, nothing", u"ab ", 3, 3, 3, 3, 0},
    {"an empty line", u"", 0, 0, 0, 0, 0},
    {"a surrogate pair stays whole", u"\U0001F600\U0001F600 x", 1, 0, 4, 5, 0},
};

TEST(WordBoundary, OneDefinitionForEveryUse)
{
    for (const WordCase& c : kWords) {
        const LineText line(c.line);
        const auto [from, to] = textstore::WordAt(line, c.at);
        EXPECT_EQ(from, c.from) << c.name;
        EXPECT_EQ(to, c.to) << c.name;
        EXPECT_EQ(textstore::NextWordStart(line, c.at), c.next) << c.name;
        EXPECT_EQ(textstore::PreviousWordStart(line, c.at), c.previous) << c.name;
    }
}

TEST(WordBoundary, ReadsLatin1LinesAsUtf16Ones)
{
    const LineText latin1(std::string_view("ab\xA0..  x"));
    const LineText utf16(u"ab\u00A0..  x");
    // Runs to size() inclusive, because the end of a line has answers too.
    for (std::size_t i = 0; i <= utf16.size(); ++i) {
        EXPECT_EQ(textstore::WordAt(latin1, i), textstore::WordAt(utf16, i)) << i;
        EXPECT_EQ(textstore::NextWordStart(latin1, i), textstore::NextWordStart(utf16, i)) << i;
        EXPECT_EQ(textstore::PreviousWordStart(latin1, i), textstore::PreviousWordStart(utf16, i)) << i;
    }
}

}  // namespace
