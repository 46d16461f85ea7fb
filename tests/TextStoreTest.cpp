#include "textstore/LineStore.h"
#include "textstore/WrapLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using textstore::LineStore;
using textstore::TextPos;
using textstore::WrapLayout;

std::u16string All(const LineStore& s)
{
    return s.Text({}, s.End());
}

TEST(LineStore, AddLineEndsEachLineWithABreak)
{
    LineStore s;
    s.AddLine("Hello");
    s.AddLine(".");
    EXPECT_EQ(All(s), u"Hello\n.\n");
    EXPECT_EQ(s.LineCount(), 3u);

    LineStore t;
    t.Insert({}, u"Memo1"); // a text without a final break
    t.AddLine("x");
    EXPECT_EQ(All(t), u"Memo1\nx\n");
}

TEST(LineStore, InsertAndRemoveAcrossLines)
{
    LineStore s;
    EXPECT_EQ(s.Insert({}, u"abc\ndef"), (TextPos{1, 3}));
    EXPECT_EQ(s.Insert({0, 1}, u"X\nY\nZ"), (TextPos{2, 1}));
    EXPECT_EQ(All(s), u"aX\nY\nZbc\ndef");
    EXPECT_EQ(s.Text({0, 1}, {2, 1}), u"X\nY\nZ");
    s.Remove({0, 1}, {2, 1});
    EXPECT_EQ(All(s), u"abc\ndef");
    s.Remove({0, 3}, {1, 0});
    EXPECT_EQ(All(s), u"abcdef");
    EXPECT_EQ(LineStore::EndOf({4, 2}, u"ab"), (TextPos{4, 4}));
    EXPECT_EQ(LineStore::EndOf({4, 2}, u"a\nbc"), (TextPos{5, 2}));
}

TEST(LineStore, ManyEditsOfALongLineKeepItWhole)
{
    // Each edit writes the line anew; old copies must not pile up without end.
    LineStore s;
    s.Insert({}, std::u16string(20000, u'a'));
    for (int i = 0; i < 2000; ++i)
        s.Insert({0, 10000}, u"b");
    s.Remove({0, 0}, {0, 1});
    const std::u16string line(s.Line(0));
    EXPECT_EQ(line.size(), 21999u);
    EXPECT_EQ(line.substr(9999, 2001), std::u16string(2000, u'b') + u'a');
    EXPECT_EQ(std::count(line.begin(), line.end(), u'a'), 19999);
}

struct WrapCase {
    const char16_t* line;
    std::size_t columns;
    std::vector<std::size_t> starts;
};

const WrapCase kWraps[] = {
    {u"", 5, {0}},
    {u"abcde", 5, {0}},
    {u"abcdef", 5, {0, 5}},             // no space: anywhere
    {u"ab cdef", 5, {0, 3}},            // after the last space that fits
    {u"abcde fg", 5, {0, 6}},           // a space right at the edge hangs
    {u"a b c d e f", 5, {0, 6}},
    {u"abcdefghijkl", 5, {0, 5, 10}},
    {u"x", 1, {0}},
    {u"xy z", 1, {0, 1, 3}},
};

TEST(WrapLayout, BreaksAtTheLastSpaceThatFitsOrAnywhere)
{
    std::vector<std::size_t> starts;
    for (const auto& c : kWraps) {
        WrapLayout::RowStarts(c.line, c.columns, starts);
        EXPECT_EQ(starts, c.starts) << "columns " << c.columns;
        EXPECT_EQ(WrapLayout::RowCount(c.line, c.columns), c.starts.size());
    }
}

const WrapCase kMeasuredWraps[] = {
    {u"日本語日本語", 5, {0, 2, 4}},                  // two cells each
    {u"a\tbcdefghij", 10, {0, 2}},                  // the tab reaches cell 8; breaks after it
    {u"ab\U0001F600cd", 3, {0, 2, 5}},              // an emoji is two cells and never split
    {u"\U0001F600\U0001F600", 1, {0, 2}},           // wider than a row: a row of its own
    {u"e\u0301e\u0301e\u0301", 2, {0, 4}},          // marks take no room and stay with their letter
    {u"ab \u65E5\u672C\u8A9E", 5, {0, 3, 5}},       // after the space, then anywhere
    {u"\t\tx", 8, {0, 2}},                           // a tab that reaches past the edge hangs there
};

TEST(WrapLayout, MeasuresLinesThatAreNotPlain)
{
    std::vector<std::size_t> starts;
    for (const auto& c : kMeasuredWraps) {
        WrapLayout::RowStarts(c.line, c.columns, starts);
        EXPECT_EQ(starts, c.starts) << "columns " << c.columns;
        EXPECT_EQ(WrapLayout::RowCount(c.line, c.columns), c.starts.size());
    }
}

TEST(WrapLayout, MeasuredRowsMatchTheArithmeticForOneCellCharacters)
{
    // A combining mark on the last letter makes the line one to measure without
    // changing any advance: the rows must come out the same.
    std::vector<std::size_t> plain;
    std::vector<std::size_t> measured;
    for (const auto& c : kWraps) {
        const std::u16string line(c.line);
        if (line.empty() || line.back() == u' ')
            continue;
        WrapLayout::RowStarts(line, c.columns, plain);
        WrapLayout::RowStarts(line + u'\u0301', c.columns, measured);
        EXPECT_EQ(measured, plain) << "columns " << c.columns;
    }
}

TEST(WrapLayout, KeepsRowsOfLinesInStepWithEdits)
{
    LineStore s;
    s.Insert({}, u"aaaaaaa\nb\ncccccccccc");
    WrapLayout layout;
    layout.Reset(s, 5);
    EXPECT_EQ(layout.TotalRows(), 2u + 1u + 2u);
    EXPECT_EQ(layout.FirstRow(2), 3u);
    EXPECT_EQ(layout.LineOfRow(4), 2u);
    EXPECT_EQ(layout.LineOfRow(2), 1u);

    // "b" becomes three lines, one of them long.
    s.Remove({1, 0}, {1, 1});
    const TextPos end = s.Insert({1, 0}, u"x\nyyyyyyyyyyy\nz");
    layout.Update(s, 1, 1, end.line - 1 + 1);
    WrapLayout fresh;
    fresh.Reset(s, 5);
    EXPECT_EQ(layout.TotalRows(), fresh.TotalRows());
    for (std::size_t i = 0; i < s.LineCount(); ++i)
        EXPECT_EQ(layout.FirstRow(i), fresh.FirstRow(i)) << i;
}

}  // namespace
