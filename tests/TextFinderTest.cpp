/*
 * Runs searches over small LineStores and compares the range found with the one expected, then
 * tests case folding by itself. Each table row carries a store, a search text, a starting place
 * and the direction flags; a TextFinder is built from the text and the case flag, and Find gets
 * the rest. An empty optional stands for no match. A second test calls Next and Previous directly,
 * to show that one-byte and UTF-16 lines give equal columns. PrintTo sits in the namespace of
 * TextRange because GoogleTest finds it there by argument-dependent lookup.
 */
#include "textstore/CaseFold.h"
#include "textstore/LineStore.h"
#include "textstore/TextFinder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace textstore {

// How a failing row shows a match.
void PrintTo(const TextRange& r, std::ostream* out)
{
    *out << r.start.line << ':' << r.start.col << '-' << r.end.line << ':' << r.end.col;
}

}  // namespace textstore

namespace {

using textstore::LineStore;
using textstore::TextFinder;
using textstore::TextPos;
using textstore::TextRange;

// A store as the window holds it: listing lines one byte a character, plus an optional
// edited text (which may need UTF-16) inserted at the start.
LineStore Store(std::initializer_list<std::string_view> listing, std::u16string_view edited = {})
{
    // AddLine ends each line with a break, so a store of "key" and "key." has a third, empty line,
    // and {2, 0} is its end.
    LineStore store;
    for (std::string_view line : listing)
        store.AddLine(line);
    if (!edited.empty())
        store.Insert({}, edited);
    return store;
}

// Rows are filled by position, so keep the field order: matchCase stands before the place, forward
// and wrapAround after it.
struct Row {
    const char* name;
    LineStore store;
    std::u16string_view text;
    bool matchCase;
    // Going forward, a match that starts exactly here counts; going backward it does not, so "key
    // key" searched back from {0, 4} gives the match at column 0.
    TextPos from;
    bool forward;
    // Two rows look for "key" forward from {0, 1} and differ only in this flag: false finds
    // nothing, true finds the match at {0, 0}.
    bool wrapAround;
    std::optional<TextRange> expected;
};

// Lines and columns count from 0 and the end is one past the last character: "Hello" after two
// dots is columns 2 to 7. A match that begins with a break starts at the column after its line's
// last character.
TextRange Range(std::size_t l0, std::size_t c0, std::size_t l1, std::size_t c1)
{
    return {{l0, c0}, {l1, c1}};
}

TEST(TextFinder, FindsAsAFindDialogAsks)
{
    const std::optional<TextRange> none;
    const Row rows[] = {
        {"forward from the start", Store({"..Hello.", "Hello"}), u"Hello", true, {}, true, false, Range(0, 2, 0, 7)},
        {"a match at the place itself", Store({"..Hello."}), u"Hello", true, {0, 2}, true, false, Range(0, 2, 0, 7)},
        {"forward past the first", Store({"..Hello.", "Hello"}), u"Hello", true, {0, 3}, true, false, Range(1, 0, 1, 5)},
        {"case matters", Store({"hello", "HELLO", "Hello"}), u"Hello", true, {}, true, false, Range(2, 0, 2, 5)},
        {"case ignored", Store({"xx", "hELLo"}), u"Hello", false, {}, true, false, Range(1, 0, 1, 5)},
        {"Latin-1 letters ignore case", Store({"caf\xC9!"}), u"CAF\u00E9", false, {}, true, false, Range(0, 0, 0, 4)},
        {"y diaeresis folds from outside Latin-1", Store({"\xFF"}), u"\u0178", false, {}, true, false, Range(0, 0, 0, 1)},
        {"micro sign is Greek mu", Store({"5 \xB5s"}), u"\u039C", false, {}, true, false, Range(0, 2, 0, 3)},
        {"Greek and Cyrillic in an edited line", Store({"x"}, u"\u0391\u03B2\u0413\u0434\n"), u"\u03B1\u0392\u0433\u0414", false, {}, true, false, Range(0, 0, 0, 4)},
        {"beyond Latin-1, case matters", Store({"A"}, u"\u0434"), u"\u0414", true, {}, true, false, none},
        {"beyond Latin-1 never in a listing line", Store({"....", "A"}), u"\u0100", true, {}, true, false, none},
        {"across a line break", Store({"..Firmwa", "re v1.2"}), u"Firmware", true, {}, true, false, none},
        {"with the line break", Store({"..Firmwa", "re v1.2"}), u"Firmwa\nre v", true, {}, true, false, Range(0, 2, 1, 4)},
        {"starting with a line break", Store({"ab", "cd"}), u"\ncd", true, {}, true, false, Range(0, 2, 1, 2)},
        {"starting with a line break, backward", Store({"ab", "cd"}), u"\nC", false, {1, 1}, false, false, Range(0, 2, 1, 1)},
        {"a break only before another line", Store({"ab"}), u"ab\n\n", true, {}, true, false, none},
        {"longer than any line", Store({"abc", "abc"}), u"abcd", true, {}, true, false, none},
        {"nothing to find", Store({"abc"}), u"", true, {}, true, false, none},
        {"not found without wrapping", Store({"key", "..."}), u"key", true, {0, 1}, true, false, none},
        {"wraps around forward", Store({"key", "..."}), u"key", true, {0, 1}, true, true, Range(0, 0, 0, 3)},
        {"backward: before the place", Store({"key key"}), u"key", true, {0, 4}, false, false, Range(0, 0, 0, 3)},
        {"backward: the last one first", Store({"key", "key."}), u"KEY", false, {2, 0}, false, false, Range(1, 0, 1, 3)},
        {"backward: not at the place", Store({"key"}), u"key", true, {0, 0}, false, false, none},
        {"wraps around backward", Store({"a", "key"}), u"key", true, {0, 1}, false, true, Range(1, 0, 1, 3)},
        {"backward across lines", Store({"..Firmwa", "re v1.2"}), u"a\nr", true, {1, 5}, false, false, Range(0, 7, 1, 1)},
        {"overlapping repeats", Store({"aaaa"}), u"aa", true, {0, 1}, true, false, Range(0, 1, 0, 3)},
        {"a place past the end", Store({"key"}), u"key", true, {9, 0}, false, false, Range(0, 0, 0, 3)},
    };
    for (const Row& row : rows) {
        const TextFinder finder(row.text, row.matchCase);
        EXPECT_EQ(finder.Find(row.store, row.from, row.forward, row.wrapAround), row.expected) << row.name;
    }
}

TEST(TextFinder, LatinAndUtf16LinesAgree)
{
    // The same text as a listing line (one byte a character) and as an edited line
    // kept as UTF-16 (it holds a character beyond Latin-1) gives the same columns.
    LineStore narrow = Store({"..Version 2.0 (c) \xC5ngstr\xF6m"});
    // The wide character comes last so that it moves no other column: "2.0" starts at column 10 in
    // both stores.
    LineStore wide = Store({}, u"..Version 2.0 (c) \u00C5ngstr\u00F6m\u0100");
    for (bool matchCase : {true, false}) {
        // With case on, the first and third texts are not in the line, so the two forms are also
        // compared on misses.
        for (std::u16string_view text : {u"version", u"Version", u"\u00E5NGSTR\u00D6M", u"\u00C5ngstr\u00F6m", u"2.0"}) {
            const TextFinder finder(text, matchCase);
            const auto a = finder.Next(narrow, {});
            const auto b = finder.Next(wide, {});
            // Stops the test when only one form has a match, since b is dereferenced below
            // whenever a holds a value.
            ASSERT_EQ(a.has_value(), b.has_value());
            if (a) {
                EXPECT_EQ(a->start.col, b->start.col);
            }
            // Each text occurs at most once in the line, so searching back from the end must give
            // the same range as searching forward from the start, or nothing in both cases.
            const auto c = finder.Previous(narrow, narrow.End());
            EXPECT_EQ(a, c);
        }
    }
}

TEST(CaseFold, FoldsUpperToLowerAndLeavesTheRest)
{
    const std::pair<char16_t, char16_t> rows[] = {
        {u'A', u'a'}, {u'Z', u'z'}, {u'a', u'a'}, {u'@', u'@'}, {u'[', u'['},
        {u'\u00C0', u'\u00E0'}, {u'\u00D7', u'\u00D7'}, {u'\u00DE', u'\u00FE'}, {u'\u00DF', u'\u00DF'},
        {u'\u0100', u'\u0101'}, {u'\u0101', u'\u0101'}, {u'\u0139', u'\u013A'}, {u'\u013A', u'\u013A'},
        {u'\u0178', u'\u00FF'}, {u'\u017D', u'\u017E'}, {u'\u017F', u's'},
        {u'\u0391', u'\u03B1'}, {u'\u03A3', u'\u03C3'}, {u'\u03C2', u'\u03C3'}, {u'\u03A2', u'\u03A2'},
        {u'\u0401', u'\u0451'}, {u'\u042F', u'\u044F'}, {u'\u0462', u'\u0463'},
        {u'\u0531', u'\u0561'}, {u'\u1E9E', u'\u00DF'}, {u'\u212A', u'k'}, {u'\uFF21', u'\uFF41'},
        {char16_t{0xD801}, char16_t{0xD801}}, {u'\u4E2D', u'\u4E2D'},
    };
    // Comparing as int makes a failure print code numbers instead of characters.
    for (const auto& [from, to] : rows)
        EXPECT_EQ(static_cast<int>(textstore::FoldCase(from)), static_cast<int>(to)) << std::hex << static_cast<int>(from);
}

}  // namespace
