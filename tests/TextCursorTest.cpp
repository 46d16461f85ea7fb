/*
 * Checks where the caret goes in wrapped text: by motions, by clicks, and when selecting. A Laid
 * puts text, layout and cursor together, and the tables give starting and expected places for it.
 * Columns count UTF-16 units, while x counts cells, so the two differ for wide characters, tabs
 * and combining marks. The last test runs motions over generated texts and checks rules instead of
 * listed results.
 */
#include "textstore/CellMeasure.h"
#include "textstore/TextCursor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using textstore::CaretPlace;
using textstore::CellMeasure;
using textstore::LineStore;
using textstore::TextCursor;
using textstore::TextPos;
using textstore::WrapLayout;
using Motion = TextCursor::Motion;

// A text laid out in rows of `columns` cells, measured by CellMeasure.
struct Laid {
    LineStore text;
    WrapLayout layout;
    // Must stay below text and layout: members are built in the order they are declared, and the
    // cursor is built from both. It is made while the text is empty, and later sees what the
    // constructor puts there.
    TextCursor cursor{text, layout};

    Laid(std::u16string_view chars, std::size_t columns)
    {
        // The text goes in before the layout is reset, because Reset works out the rows from the
        // text it is given.
        text.Insert({}, chars);
        layout.Reset(text, columns);
    }
};

CaretPlace At(std::size_t line, std::size_t col, bool rowEnd = false)
{
    // At a wrap, one column is both the end of a row and the start of the next. rowEnd picks the
    // upper row; without it the place belongs to the lower one.
    return {{line, col}, rowEnd};
}

std::string Show(CaretPlace p)
{
    // Shows the flag too, so "0:5 (row end)" and "0:5" compare as different places and can be told
    // apart in a failure.
    return std::to_string(p.pos.line) + ":" + std::to_string(p.pos.col) + (p.rowEnd ? " (row end)" : "");
}

struct MotionCase {
    const char* name;
    const char16_t* text;
    std::size_t columns;
    CaretPlace from;
    Motion motion;
    CaretPlace to;
};

// Columns are UTF-16 units: the joined emoji takes 2 + 1 + 2 units, so Right goes from 0 to 5.
// Rows are measured in cells: with 5 columns, two wide characters fill 4 cells and a third does
// not fit, so End stops at column 2. Down from column 1 there keeps x = 2 and reaches column 3 on
// the next row.
const MotionCase kMotions[] = {
    // "abcdefghij" in rows of 5: "abcde" | "fghij".
    {"End stands after the last character of a wrapped row", u"abcdefghij", 5, At(0, 0), Motion::RowEnd, At(0, 5, true)},
    {"End on the row end stays", u"abcdefghij", 5, At(0, 5, true), Motion::RowEnd, At(0, 5, true)},
    {"Home from the row end goes to its start", u"abcdefghij", 5, At(0, 5, true), Motion::RowStart, At(0, 0)},
    {"End on the next row's start reaches the line's end", u"abcdefghij", 5, At(0, 5), Motion::RowEnd, At(0, 10)},
    {"Home on the next row's start stays", u"abcdefghij", 5, At(0, 5), Motion::RowStart, At(0, 5)},
    {"Right from the row end passes the next character", u"abcdefghij", 5, At(0, 5, true), Motion::Right, At(0, 6)},
    {"Left from the row end", u"abcdefghij", 5, At(0, 5, true), Motion::Left, At(0, 4)},
    {"Right onto a wrap reaches the next row's start", u"abcdefghij", 5, At(0, 4), Motion::Right, At(0, 5)},
    {"End after a space that hangs at the edge", u"ab cdef", 5, At(0, 1), Motion::RowEnd, At(0, 3, true)},
    {"End on a row that fits is the line's end", u"abc\nde", 5, At(0, 1), Motion::RowEnd, At(0, 3)},
    // Up and down keep the x.
    {"Down into the next row of the line", u"abcdefghij\nxy", 5, At(0, 2), Motion::Down, At(0, 7)},
    {"Down into a short line stops at its end", u"abcdefghij\nxy", 5, At(0, 7), Motion::Down, At(1, 2)},
    {"Down on the last row stays", u"abcdefghij\nxy", 5, At(1, 1), Motion::Down, At(1, 1)},
    {"Up past a wrapped row's end stands at that end", u"abcdefghij\nabcde", 5, At(1, 5), Motion::Up, At(0, 10)},
    {"Up from a row end into a wrapped row", u"abcdefghij\nabcde", 5, At(0, 10), Motion::Up, At(0, 5, true)},
    {"Up on the first row stays", u"abc", 5, At(0, 2), Motion::Up, At(0, 2)},
    // Across line breaks.
    {"Right at a line's end goes to the next line", u"ab\ncd", 5, At(0, 2), Motion::Right, At(1, 0)},
    {"Left at a line's start goes to the line before", u"ab\ncd", 5, At(1, 0), Motion::Left, At(0, 2)},
    {"Right at the end of the text stays", u"ab\ncd", 5, At(1, 2), Motion::Right, At(1, 2)},
    {"Left at the start of the text stays", u"ab", 5, At(0, 0), Motion::Left, At(0, 0)},
    // Graphemes.
    {"Right steps over a surrogate pair", u"a\U0001F600b", 10, At(0, 1), Motion::Right, At(0, 3)},
    {"Left steps over a surrogate pair", u"a\U0001F600b", 10, At(0, 3), Motion::Left, At(0, 1)},
    {"Right steps over a combining mark", u"e\u0301x", 10, At(0, 0), Motion::Right, At(0, 2)},
    {"Left steps over a combining mark", u"xe\u0301", 10, At(0, 3), Motion::Left, At(0, 1)},
    {"Right steps over a joined emoji", u"\U0001F468\u200D\U0001F469!", 10, At(0, 0), Motion::Right, At(0, 5)},
    {"End on a row of wide characters", u"日本語日本語", 5, At(0, 1), Motion::RowEnd, At(0, 2, true)},
    {"Down among wide characters keeps the x", u"日本語日本語", 5, At(0, 1), Motion::Down, At(0, 3)},
    // Words.
    {"Word right goes to the next word's start", u"one two", 10, At(0, 0), Motion::WordRight, At(0, 4)},
    {"Word left goes to the word's start", u"one two", 10, At(0, 7), Motion::WordLeft, At(0, 4)},
    {"Word left from a word's start goes to the word before", u"one two", 10, At(0, 4), Motion::WordLeft, At(0, 0)},
    {"Word right at a line's end goes to the next line", u"ab\ncd", 10, At(0, 2), Motion::WordRight, At(1, 0)},
    {"Word right passes over punctuation", u"a.b, c", 10, At(0, 0), Motion::WordRight, At(0, 5)},
    {"Word left passes over a run of dots", u"x ....", 10, At(0, 6), Motion::WordLeft, At(0, 2)},
    {"Text end", u"ab\ncd", 10, At(0, 1), Motion::TextEnd, At(1, 2)},
    {"Text start", u"ab\ncd", 10, At(1, 1), Motion::TextStart, At(0, 0)},
};

TEST(TextCursor, MovesAsTheKeysAsk)
{
    for (const MotionCase& c : kMotions) {
        SCOPED_TRACE(c.name);
        Laid laid(c.text, c.columns);
        laid.cursor.MoveTo(c.from, false);
        // MoveTo may drop the row-end flag. Checking the start first keeps a wrong table entry
        // from looking like a wrong motion.
        ASSERT_EQ(Show(laid.cursor.Place()), Show(c.from));
        laid.cursor.Move(c.motion, false);
        EXPECT_EQ(Show(laid.cursor.Place()), Show(c.to));
        EXPECT_FALSE(laid.cursor.HasSelection());
    }
}

TEST(TextCursor, RowEndIsKeptOnlyWhereTheLineWraps)
{
    Laid laid(u"abcdefghij\nab", 5);
    laid.cursor.MoveTo(At(0, 3, true), false); // not a wrap: the flag goes
    EXPECT_EQ(Show(laid.cursor.Place()), Show(At(0, 3)));
    laid.cursor.MoveTo(At(0, 10, true), false); // the line's end: not a wrap either
    EXPECT_EQ(Show(laid.cursor.Place()), Show(At(0, 10)));
    laid.cursor.MoveTo(At(0, 5, true), false);
    // Both places are column 5. With the flag it is on row 0 at x = 5, without it on row 1 at x =
    // 0.
    EXPECT_EQ(laid.cursor.RowOf(laid.cursor.Place()), 0u);
    EXPECT_EQ(laid.cursor.RowOf(At(0, 5)), 1u);
    EXPECT_EQ(laid.cursor.XOf(At(0, 5, true)), 5.0);
    EXPECT_EQ(laid.cursor.XOf(At(0, 5)), 0.0);
}

TEST(TextCursor, SelectsWithShiftAndCollapsesWithoutIt)
{
    Laid laid(u"abcdefghij", 5);
    laid.cursor.MoveTo(At(0, 0), false);
    laid.cursor.Move(Motion::RowEnd, true);
    EXPECT_EQ(laid.cursor.SelectionStart(), (TextPos{0, 0}));
    EXPECT_EQ(laid.cursor.SelectionEnd(), (TextPos{0, 5})); // the whole first row
    // Without shift, Left on a selection goes to its start and does not step as well: the caret
    // lands on 0, not on 4.
    laid.cursor.Move(Motion::Left, false); // collapses to the start
    EXPECT_EQ(Show(laid.cursor.Place()), Show(At(0, 0)));
    laid.cursor.Move(Motion::Right, true);
    laid.cursor.Move(Motion::Right, true);
    // The two moves before this one selected columns 0 to 2. The caret goes to 2, the end of the
    // selection, and not one further to 3.
    laid.cursor.Move(Motion::Right, false); // collapses to the end
    EXPECT_EQ(Show(laid.cursor.Place()), Show(At(0, 2)));
    EXPECT_FALSE(laid.cursor.HasSelection());
}

struct HitCase {
    const char* name;
    const char16_t* text;
    std::size_t columns;
    std::size_t row;
    double x;
    CaretPlace place;
};

// The nearer edge of the character under x wins. A wide character on cells 2 to 4 has its middle
// at 3, so 2.9 gives the edge before it and 3.1 the edge after it. The tab in "a\tb" covers cells
// 1 to 8 with its middle at 4.5, so 3 gives column 1 and 7.6 gives column 2.
const HitCase kHits[] = {
    {"past the end of a wrapped row: its end", u"abcdefghij", 5, 0, 30, At(0, 5, true)},
    {"past the end of the last row: the line's end", u"abcdefghij", 5, 1, 30, At(0, 10)},
    {"nearest boundary", u"abcdefghij", 5, 1, 1.4, At(0, 6)},
    {"left of the row", u"abcdefghij", 5, 1, -3, At(0, 5)},
    {"left half of a wide character", u"日本語", 10, 0, 2.9, At(0, 1)},
    {"right half of a wide character", u"日本語", 10, 0, 3.1, At(0, 2)},
    {"never inside a surrogate pair", u"\U0001F600\U0001F600", 10, 0, 1.2, At(0, 2)},
    {"after a tab", u"a\tb", 10, 0, 7.6, At(0, 2)},
    {"inside a tab, nearer its start", u"a\tb", 10, 0, 3, At(0, 1)},
};

TEST(TextCursor, PlaceAtFindsTheNearestCaretPlace)
{
    for (const HitCase& c : kHits) {
        SCOPED_TRACE(c.name);
        Laid laid(c.text, c.columns);
        EXPECT_EQ(Show(laid.cursor.PlaceAt(c.row, c.x)), Show(c.place));
    }
}

struct XCase {
    const char16_t* text;
    CaretPlace place;
    double x;
};

const XCase kXs[] = {
    {u"abc", At(0, 2), 2},
    {u"a\tb", At(0, 2), 8},         // tab stops every 8 cells
    {u"abcdefgh\tb", At(0, 9), 16}, // a tab right on a stop goes to the next
    {u"日本", At(0, 1), 2},
    {u"\U0001F600x", At(0, 2), 2},
    {u"e\u0301x", At(0, 2), 1},
};

TEST(TextCursor, XOfMeasuresCharactersThatAreNotOneCell)
{
    for (const XCase& c : kXs) {
        // 40 columns keep these texts on one row, so x counts from the start of the line.
        Laid laid(c.text, 40);
        EXPECT_EQ(laid.cursor.XOf(c.place), c.x) << Show(c.place);
    }
}

TEST(TextCursor, WordAtFindsTheWordAroundAPlace)
{
    // Words end at white space only: the comma belongs to its word.
    Laid laid(u"one two_2, three", 40);
    // Column 5 is the "w". The word runs from the "t" at 4 to just after the comma at 9, so its
    // end is 10.
    const auto [from, to] = laid.cursor.WordAt({0, 5});
    EXPECT_EQ(from, (TextPos{0, 4}));
    EXPECT_EQ(to, (TextPos{0, 10}));

    // Accents belong to the word; a word never ends inside a grapheme.
    Laid accented(u"e\u0301te\u0301 x !\u0301ab", 40);
    const auto [start, end] = accented.cursor.WordAt({0, 0});
    EXPECT_EQ(start, (TextPos{0, 0}));
    EXPECT_EQ(end, (TextPos{0, 5}));
    // Asked from the "b" at 11, the search goes back over "a" and the mark at 9 to the "!" at 8,
    // where the space at 7 stops it.
    const auto [markStart, markEnd] = accented.cursor.WordAt({0, 11});
    EXPECT_EQ(markStart, (TextPos{0, 8})); // "!" and its mark are one grapheme
    EXPECT_EQ(markEnd, (TextPos{0, 12}));
}

}  // namespace

namespace {

// Every motion from every caret place of mixed texts lands on a caret place: never inside
// a grapheme, on a row the place belongs to, and found again by a click at its x.
TEST(TextCursor, EveryMotionLandsOnACaretPlace)
{
    // Mixes narrow, wide and two-unit characters, a combining mark, tabs, spaces and line breaks,
    // so that wraps and grapheme edges meet in many ways.
    const std::u16string pieces[] = {u"a", u" ", u"\t", u"日", u"\U0001F600", u"e\u0301", u"\n", u"xy", u"  "};
    const Motion motions[] = {Motion::Left, Motion::Right, Motion::WordLeft, Motion::WordRight, Motion::Up,
                              Motion::Down, Motion::RowStart, Motion::RowEnd};
    const CellMeasure& measure = CellMeasure::Instance();
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        // The high bits are used because the low bits of such a generator repeat after a few
        // steps. The product may overflow, which is well defined for unsigned numbers.
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 40; ++round) {
        std::u16string chars;
        const unsigned length = 5 + next(40);
        for (unsigned i = 0; i < length; ++i)
            chars += pieces[next(std::size(pieces))];
        // Gives 3 to 12 columns, so even the narrowest row has room for a wide character of two
        // cells.
        Laid laid(chars, 3 + next(10));
        const auto isStop = [&](TextPos p) {
            const std::u16string line = laid.text.Line(p.line).ToUtf16();
            if (p.col == 0 || p.col == line.size())
                return true;
            return p.col <= line.size() && measure.NextStop(line, measure.PreviousStop(line, p.col)) == p.col;
        };
        for (std::size_t row = 0; row < laid.layout.TotalRows(); ++row) {
            const textstore::Row r = laid.cursor.RowAt(row);
            for (std::size_t col = r.start; col <= r.end; ++col) {
                // The end column is included, so a wrap column is tried twice: with the flag as
                // the end of this row, and without it as the start of the next.
                const CaretPlace from{{r.line, col}, r.wraps && col == r.end};
                if (!isStop(from.pos))
                    continue;
                EXPECT_EQ(laid.cursor.RowOf(from), row);
                // A place turned into x and back must give the same place, including its row-end
                // flag.
                EXPECT_EQ(Show(laid.cursor.PlaceAt(row, laid.cursor.XOf(from))), Show(from));
                for (const Motion motion : motions) {
                    // Each motion starts from the same place again, since the one before has moved
                    // the cursor.
                    laid.cursor.MoveTo(from, false);
                    laid.cursor.Move(motion, false);
                    const CaretPlace to = laid.cursor.Place();
                    // These two stop the test on failure, because isStop below reads the line by
                    // this number.
                    ASSERT_LT(to.pos.line, laid.text.LineCount());
                    ASSERT_LE(to.pos.col, laid.text.Line(to.pos.line).size());
                    EXPECT_TRUE(isStop(to.pos)) << Show(from) << " -> " << Show(to);
                }
            }
        }
    }
}

}  // namespace
