#include "textstore/LineStore.h"
#include "textstore/TextMeasure.h"
#include "textstore/WrapLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using textstore::LineStore;
using textstore::LineText;
using textstore::TextPos;
using textstore::WrapLayout;

std::u16string All(const LineStore& s)
{
    return s.Text({}, s.End());
}

TEST(LineText, ReadsBothFormsAsUtf16)
{
    const std::string latin1 = "caf\xE9 ok"; // é as one byte
    const std::u16string utf16 = u"caf\u00E9 ok";
    const LineText narrow{std::string_view(latin1)};
    const LineText wide{std::u16string_view(utf16)};
    EXPECT_TRUE(narrow.IsLatin1());
    EXPECT_FALSE(wide.IsLatin1());
    for (const LineText& t : {narrow, wide}) {
        EXPECT_EQ(t.size(), 7u);
        EXPECT_EQ(t[3], u'\u00E9'); // never sign-extended
        EXPECT_EQ(t.ToUtf16(), utf16);
        EXPECT_EQ(t.substr(2, 3).ToUtf16(), u"f\u00E9 ");
        EXPECT_EQ(t.substr(5).ToUtf16(), u"ok");
        EXPECT_TRUE(t.substr(9).empty());
        EXPECT_EQ(t.Visit([](auto chars) { return chars.size(); }), 7u);
    }
    EXPECT_EQ(narrow, wide);
    EXPECT_FALSE(narrow == LineText(u"caf\u00E9 oK"));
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
    const std::u16string line = s.Line(0).ToUtf16();
    EXPECT_EQ(line.size(), 21999u);
    EXPECT_EQ(line.substr(9999, 2001), std::u16string(2000, u'b') + u'a');
    EXPECT_EQ(std::count(line.begin(), line.end(), u'a'), 19999);
}

// Each edit keeps a line in one byte a character while every character allows it,
// and turns it into UTF-16 and back as characters above U+00FF come and go.
struct FormCase {
    const char* name;
    const char16_t* text;      // the text before the edit
    TextPos from, to;          // removed first
    const char16_t* inserted;  // then inserted at `from`
    const char16_t* expected;
    std::vector<bool> latin1;  // the form of each line afterwards
};

const FormCase kForms[] = {
    {"typing ASCII", u"abc", {0, 1}, {0, 1}, u"X", u"aXbc", {true}},
    {"typing Latin-1", u"abc", {0, 3}, {0, 3}, u"\u00FF", u"abc\u00FF", {true}},
    {"typing the euro sign", u"abc", {0, 3}, {0, 3}, u"\u20AC", u"abc\u20AC", {false}},
    {"pasting an emoji", u"ab", {0, 1}, {0, 1}, u"\U0001F600", u"a\U0001F600b", {false}},
    {"deleting the last wide character", u"a\u20ACb\nc", {0, 1}, {0, 2}, u"", u"ab\nc", {true, true}},
    {"deleting one of two wide characters", u"\u20AC\u20AC", {0, 0}, {0, 1}, u"", u"\u20AC", {false}},
    {"joining a wide line with a narrow one", u"\u0100x\ny", {0, 0}, {0, 1}, u"", u"x\ny", {true, true}},
    {"joining across a break", u"a\u0100\nb", {0, 1}, {1, 0}, u"", u"ab", {true}},
    {"each pasted line on its own", u"ab", {0, 1}, {0, 1}, u"1\n\u03B1\n2", u"a1\n\u03B1\n2b", {true, false, true}},
    {"a wide tail stays wide", u"ab\u0100", {0, 1}, {0, 1}, u"\n", u"a\nb\u0100", {true, false}},
};

TEST(LineStore, KeepsEachLineInTheNarrowestForm)
{
    for (const FormCase& c : kForms) {
        LineStore s;
        s.Insert({}, c.text);
        s.Remove(c.from, c.to);
        s.Insert(c.from, c.inserted);
        EXPECT_EQ(All(s), c.expected) << c.name;
        ASSERT_EQ(s.LineCount(), c.latin1.size()) << c.name;
        for (std::size_t i = 0; i < s.LineCount(); ++i)
            EXPECT_EQ(s.Line(i).IsLatin1(), c.latin1[i]) << c.name << ", line " << i;
    }
}

TEST(LineStore, KnowsWhichLinesArePrintableAscii)
{
    LineStore s;
    s.AddLine(" !az~");
    s.AddLine("");
    s.AddLine("tab\there");
    s.AddLine("\x7F");
    s.AddLine("caf\xE9");
    s.Insert(s.End(), u"\u20AC\n\u0080\nplain");
    const bool want[] = {true, true, false, false, false, false, false, true};
    ASSERT_EQ(s.LineCount(), std::size(want));
    for (std::size_t i = 0; i < s.LineCount(); ++i)
        EXPECT_EQ(s.IsPrintableAscii(i), want[i]) << i;
    s.Remove({2, 3}, {2, 4}); // the tab goes
    s.Remove({5, 0}, {5, 1}); // the euro sign goes
    EXPECT_TRUE(s.IsPrintableAscii(2));
    EXPECT_TRUE(s.IsPrintableAscii(5));
    s.Insert({0, 1}, u"\n\u00E9");
    EXPECT_TRUE(s.IsPrintableAscii(0));
    EXPECT_FALSE(s.IsPrintableAscii(1));
}

TEST(LineStore, AddedLinesKeepEveryByteAsItsOwnCode)
{
    LineStore s;
    s.Reserve(3, 10);
    s.AddLine("\xA9 \x80\xFF");
    s.AddLine("");
    s.AddLine("~");
    EXPECT_EQ(All(s), u"\u00A9 \u0080\u00FF\n\n~\n");
    for (std::size_t i = 0; i < s.LineCount(); ++i)
        EXPECT_TRUE(s.Line(i).IsLatin1()) << i;
    EXPECT_EQ(s.End(), (TextPos{3, 0}));
}

TEST(LineStore, CompactingKeepsBothForms)
{
    // Edits of a long line in each form leave old copies behind in both buffers until
    // they are compacted away; every line must read the same throughout.
    LineStore s;
    s.AddLine(std::string(30000, 'n'));
    s.Insert({1, 0}, std::u16string(30000, u'\u0101'));
    s.AddLine("tail");
    std::u16string narrow(30000, u'n');
    std::u16string wide(30000, u'\u0101');
    for (int i = 0; i < 200; ++i) {
        s.Insert({0, 15000}, u"b");
        narrow.insert(15000, 1, u'b');
        s.Insert({1, 100}, u"\u0102");
        wide.insert(100, 1, u'\u0102');
        s.Remove({1, 0}, {1, 1});
        wide.erase(0, 1);
    }
    EXPECT_TRUE(All(s) == narrow + u'\n' + wide + u"\ntail\n"); // no 60000-character dump
    EXPECT_TRUE(s.Line(0).IsLatin1());
    EXPECT_FALSE(s.Line(1).IsLatin1());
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
        const std::u16string marked = line + u'\u0301';
        WrapLayout::RowStarts(std::u16string_view(line), c.columns, plain);
        WrapLayout::RowStarts(std::u16string_view(marked), c.columns, measured);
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

// Rows of every line counted one by one: what the layout must agree with.
std::vector<std::size_t> RowsByLine(const LineStore& s, std::size_t columns)
{
    std::vector<std::size_t> first{0};
    for (std::size_t i = 0; i < s.LineCount(); ++i)
        first.push_back(first.back() + WrapLayout::RowCount(s.Line(i), columns));
    return first;
}

// Enough lines that rows are counted per block on demand, of the kinds that decide how
// a block is counted: short printable lines, lines with spaces that wrap, long lines,
// lines with characters that are not printable ASCII.
LineStore ManyLines(std::size_t count)
{
    LineStore s;
    const char* kinds[] = {"0123456789abcdef", "ab cd ef gh ij kl mn op", ".", "", "x y", "tab\there"};
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 50000 == 7)
            s.AddLine(std::string(1000 + i % 77, 'w') + " end");
        else if (i % 40000 == 3)
            s.AddLine("caf\xE9 au lait");
        else
            s.AddLine(kinds[(i * 7 + i / 4096) % (i < 100000 ? 3 : 6)]);
    }
    return s;
}

void ExpectSameRows(const WrapLayout& layout, const std::vector<std::size_t>& want, std::size_t step)
{
    for (std::size_t i = 0; i + 1 < want.size(); i += step) {
        ASSERT_EQ(layout.FirstRow(i), want[i]) << "line " << i;
        ASSERT_EQ(layout.LineOfRow(want[i]), i) << "line " << i;
        ASSERT_EQ(layout.LineOfRow(want[i + 1] - 1), i) << "line " << i;
    }
}

TEST(WrapLayout, CountsBlocksWhenAsked)
{
    const LineStore s = ManyLines(300000);
    for (const std::size_t columns : {1u, 3u, 7u, 16u, 20u, 5000u}) {
        const std::vector<std::size_t> want = RowsByLine(s, columns);
        WrapLayout layout;
        layout.Reset(s, 80);
        layout.SetColumns(columns);
        // Queries in the middle first: rows of the blocks they reach are exact from the
        // start of the block, wherever the estimates before it put that start.
        const std::size_t line = 200001;
        const std::size_t row = layout.FirstRow(line);
        EXPECT_EQ(layout.FirstRow(line + 1) - row, want[line + 1] - want[line]) << columns;
        EXPECT_EQ(layout.LineOfRow(row), line) << columns;
        // Counting everything makes the layout exact.
        while (layout.CountMoreBlocks(10000)) {
        }
        EXPECT_TRUE(layout.Exact());
        EXPECT_EQ(layout.TotalRows(), want.back()) << columns;
        ExpectSameRows(layout, want, 997);
        EXPECT_EQ(layout.LineOfRow(want.back() + 5), s.LineCount() - 1);
        EXPECT_EQ(layout.FirstRow(s.LineCount()), want.back());
    }
}

TEST(WrapLayout, QueriesAloneGiveExactRows)
{
    // Without CountMoreBlocks: walking the text by queries counts the blocks as it goes.
    const LineStore s = ManyLines(150000);
    const std::vector<std::size_t> want = RowsByLine(s, 5);
    WrapLayout layout;
    layout.Reset(s, 5);
    EXPECT_FALSE(layout.Exact());
    for (std::size_t i = 0; i < s.LineCount(); i += 1000)
        layout.FirstRow(i);
    layout.FirstRow(s.LineCount() - 1);
    EXPECT_TRUE(layout.Exact());
    ExpectSameRows(layout, want, 1013);
}

struct BigEdit {
    const char* name;
    TextPos from, to;
    const char16_t* inserted;
};

const BigEdit kBigEdits[] = {
    {"typing", {5000, 3}, {5000, 3}, u"typed"},
    {"a break", {120000, 2}, {120000, 2}, u"\n"},
    {"joining blocks", {4000, 1}, {9000, 0}, u""},
    {"many lines pasted", {70000, 0}, {70000, 0}, nullptr},
    {"a long line", {140000, 0}, {140000, 0}, nullptr},
    {"the last line", {150000, 0}, {150000, 0}, u"end"},
};

TEST(WrapLayout, EditsOfALazyLayoutMatchAFreshOne)
{
    std::u16string pasted;
    for (int i = 0; i < 20000; ++i)
        pasted += u"line of a paste\n";
    const std::u16string longLine(3000, u'z');
    for (const BigEdit& e : kBigEdits) {
        LineStore s = ManyLines(150000);
        WrapLayout layout;
        layout.Reset(s, 6);
        layout.FirstRow(e.from.line); // part counted, part not
        const std::u16string_view text = e.inserted ? std::u16string_view(e.inserted)
                                        : e.name[0] == 'm'  ? std::u16string_view(pasted)
                                                            : std::u16string_view(longLine);
        s.Remove(e.from, e.to);
        const TextPos end = s.Insert(e.from, text);
        layout.Update(s, e.from.line, e.to.line - e.from.line + 1, end.line - e.from.line + 1);
        const std::vector<std::size_t> want = RowsByLine(s, 6);
        // Rows before the edited line may still be estimates; its own are exact.
        EXPECT_EQ(layout.FirstRow(end.line + 1) - layout.FirstRow(end.line), want[end.line + 1] - want[end.line])
            << e.name;
        while (layout.CountMoreBlocks(50000)) {
        }
        EXPECT_EQ(layout.TotalRows(), want.back()) << e.name;
        ExpectSameRows(layout, want, 211);
    }
}

}  // namespace

namespace {

TEST(TextMeasure, PlainLinesAreOneCellACharacter)
{
    // Every byte value, alone and at each place of a longer line of printable ASCII.
    for (int b = 0; b < 256; ++b) {
        const bool plain = (b >= 0x20 && b <= 0x7E) || (b >= 0xA0 && b != 0xAD);
        const char c = static_cast<char>(b);
        EXPECT_EQ(textstore::IsPlain(std::string_view(&c, 1)), plain) << b;
        for (std::size_t at : {0u, 5u, 7u, 8u, 16u, 19u}) {
            std::string line(20, 'x');
            line[at] = c;
            EXPECT_EQ(textstore::IsPlain(std::string_view(line)), plain) << b << " at " << at;
            std::u16string wide(20, u'x');
            wide[at] = static_cast<char16_t>(b);
            EXPECT_EQ(textstore::IsPlain(std::u16string_view(wide)), plain) << b << " at " << at;
        }
    }
    EXPECT_FALSE(textstore::IsPlain(std::u16string_view(u"ab\u65E5")));
    EXPECT_TRUE(textstore::IsPlain(std::string_view()));
}

}  // namespace
