/*
 * Moves a caret and its selection through wrapped text. Each motion works out a target place and
 * passes it to MoveTo, which settles the caret, the anchor and the preferred x together. Rows come
 * from the layout, with the row starts of one line cached between questions. Plain characters are
 * handled by cell arithmetic; other text goes through the slower measuring calls, which keep the
 * caret on grapheme stops.
 */
#include "textstore/TextCursor.h"

#include "textstore/TextMeasure.h"
#include "textstore/WordBoundary.h"

#include <cmath>

namespace textstore {

namespace {

constexpr std::size_t kContext = 32; // code units around a place that decide its grapheme

bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A stretch of `line` around `i` wide enough to find the grapheme stop next to it; it
// does not split a surrogate pair.
std::pair<std::size_t, std::size_t> Around(LineText line, std::size_t i, std::size_t context)
{
    std::size_t from = i > context ? i - context : 0;
    std::size_t to = std::min(line.size(), i + context);
    if (from > 0 && IsLow(line[from]))
        --from;
    if (to < line.size() && IsLow(line[to]))
        ++to;
    return {from, to};
}

}  // namespace

void TextCursor::MoveTo(CaretPlace to, bool extend)
{
    // Normalized first, because the anchor and the preferred x are both taken from the result.
    caret_ = Normalized(to);
    if (!extend)
        anchor_ = caret_.pos;
    preferredX_ = XOf(caret_);
}

void TextCursor::Move(Motion motion, bool extend, std::size_t rows)
{
    // Left and Right without extending only drop the selection, landing on its near end instead of
    // stepping on from the caret.
    const bool collapse = HasSelection() && !extend;
    switch (motion) {
    case Motion::Left:
        MoveTo(collapse ? SelectionStart() : Previous(caret_.pos), extend);
        break;
    case Motion::Right:
        MoveTo(collapse ? SelectionEnd() : Next(caret_.pos), extend);
        break;
    case Motion::WordLeft:
        MoveTo(PreviousWord(caret_.pos), extend);
        break;
    case Motion::WordRight:
        MoveTo(NextWord(caret_.pos), extend);
        break;
    case Motion::Up:
    case Motion::Down: {
        const std::size_t row = RowOf(caret_);
        const std::size_t last = layout_.TotalRows() - 1;
        // Tested before subtracting, as the row is unsigned: 5 rows up from row 3 gives row 0.
        const std::size_t to = motion == Motion::Up ? (row > rows ? row - rows : 0) : std::min(last, row + rows);
        // MoveTo resets the preferred x to where the caret landed. Putting the old one back lets
        // the caret return to its column after crossing a shorter row.
        const double x = preferredX_;
        MoveTo(PlaceAt(to, x), extend);
        preferredX_ = x;
        break;
    }
    case Motion::RowStart:
        MoveTo(RowStart(caret_), extend);
        break;
    case Motion::RowEnd:
        MoveTo(RowEnd(caret_), extend);
        break;
    case Motion::TextStart:
        MoveTo(TextPos{}, extend);
        break;
    case Motion::TextEnd:
        MoveTo(text_.End(), extend);
        break;
    }
}

// The reference is to the one shared cache, so a call for another line overwrites what it shows.
// The key is the line number and column count; a change to the line's text alone does not refresh
// it.
const std::vector<std::size_t>& TextCursor::RowStartsOf(std::size_t line) const
{
    if (line != cachedLine_ || layout_.Columns() != cachedColumns_) {
        layout_.RowStarts(text_.Line(line), cachedStarts_);
        cachedLine_ = line;
        cachedColumns_ = layout_.Columns();
    }
    return cachedStarts_;
}

CaretPlace TextCursor::Normalized(CaretPlace p) const
{
    if (p.rowEnd) {
        const std::vector<std::size_t>& starts = RowStartsOf(p.pos.line);
        // The flag means something only at a wrap, where one column is both the end of a row and
        // the start of the next. Elsewhere it is dropped.
        p.rowEnd = p.pos.col > 0 && std::binary_search(starts.begin(), starts.end(), p.pos.col);
    }
    return p;
}

std::size_t TextCursor::RowInLine(CaretPlace p, const std::vector<std::size_t>& starts)
{
    // With starts 0 and 80, column 80 is on row 1, or on row 0 when `rowEnd` is set. The first
    // start must be 0, or the subtraction could wrap.
    auto k = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), p.pos.col) - starts.begin() - 1);
    if (p.rowEnd && k > 0 && starts[k] == p.pos.col)
        --k;
    return k;
}

std::size_t TextCursor::RowOf(CaretPlace p) const
{
    const std::vector<std::size_t>& starts = RowStartsOf(p.pos.line);
    return layout_.FirstRow(p.pos.line) + RowInLine(p, starts);
}

Row TextCursor::RowAt(std::size_t row) const
{
    row = std::min(row, layout_.TotalRows() - 1);
    Row r;
    r.line = layout_.LineOfRow(row);
    const auto line = text_.Line(r.line);
    const std::vector<std::size_t>& starts = RowStartsOf(r.line);
    const std::size_t k = row - layout_.FirstRow(r.line);
    r.start = starts[k];
    r.wraps = k + 1 < starts.size();
    // A wrapped row ends where the next begins, so the two share that column.
    r.end = r.wraps ? starts[k + 1] : line.size();
    return r;
}

double TextCursor::XOf(CaretPlace p) const
{
    const auto line = text_.Line(p.pos.line);
    const std::vector<std::size_t>& starts = RowStartsOf(p.pos.line);
    const std::size_t k = RowInLine(p, starts);
    const std::size_t start = starts[k];
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : line.size();
    const LineText row = line.substr(start, end - start);
    const TextMeasure& measure = layout_.Measure();
    // Only the characters before the caret decide its x here, so a row that turns complex later
    // still takes the quick way.
    if (IsPlain(row.substr(0, p.pos.col - start)))
        return static_cast<double>(p.pos.col - start) * measure.CellWidth();
    std::u16string buffer;
    std::vector<double> x;
    std::vector<char> stops;
    measure.Measure(Utf16(row, buffer), x, stops);
    return x[p.pos.col - start];
}

CaretPlace TextCursor::PlaceAt(std::size_t row, double x) const
{
    const Row r = RowAt(row);
    const LineText chars = text_.Line(r.line).substr(r.start, r.end - r.start);
    const TextMeasure& measure = layout_.Measure();
    std::size_t col = 0;
    if (IsPlain(chars)) {
        const double cells = std::max(x / measure.CellWidth(), 0.0);
        // Rounds to the nearer cell edge: with cells 10 wide, x = 24 gives column 2 and x = 25
        // gives 3. An x beyond the row gives its last column.
        col = std::min(chars.size(), static_cast<std::size_t>(std::lround(cells)));
    } else {
        std::u16string buffer;
        std::vector<double> xs;
        std::vector<char> stops;
        measure.Measure(Utf16(chars, buffer), xs, stops);
        for (std::size_t i = 1; i <= chars.size(); ++i) {
            // Columns inside a grapheme are passed over, and on a tie the earlier stop wins.
            if (stops[i] && std::abs(xs[i] - x) < std::abs(xs[col] - x))
                col = i;
        }
    }
    // At the end of a wrapped row the flag keeps the caret on this row; without it the same column
    // would count as the next row's start.
    return {{r.line, r.start + col}, r.wraps && col == chars.size()};
}

CaretPlace TextCursor::RowStart(CaretPlace p) const
{
    const Row r = RowAt(RowOf(p));
    return {{r.line, r.start}, false};
}

CaretPlace TextCursor::RowEnd(CaretPlace p) const
{
    const Row r = RowAt(RowOf(p));
    return {{r.line, r.end}, r.wraps};
}

TextPos TextCursor::Next(TextPos p) const
{
    const auto line = text_.Line(p.line);
    if (p.col >= line.size())
        return p.line + 1 == text_.LineCount() ? p : TextPos{p.line + 1, 0};
    // The character after it must be plain too, since a combining mark there would belong to the
    // same grapheme.
    if (IsPlain(line[p.col]) && (p.col + 1 == line.size() || IsPlain(line[p.col + 1])))
        return {p.line, p.col + 1};
    for (std::size_t context = kContext;; context *= 2) {
        const auto [from, to] = Around(line, p.col, context);
        std::u16string buffer;
        const std::u16string_view around = Utf16(line.substr(from, to - from), buffer);
        const std::size_t next = from + layout_.Measure().NextStop(around, p.col - from);
        // A stop at the window's edge may only be where the text was cut, so it counts only if the
        // line ends there too. Otherwise the window doubles: 32, 64, 128 units each way.
        if (next < to || to == line.size())
            return {p.line, next};
    }
}

TextPos TextCursor::Previous(TextPos p) const
{
    if (p.col == 0)
        return p.line == 0 ? p : TextPos{p.line - 1, text_.Line(p.line - 1).size()};
    const auto line = text_.Line(p.line);
    // Both neighbours are checked because the character before may join with the one being stepped
    // over.
    if (IsPlain(line[p.col - 1]) && (p.col == 1 || IsPlain(line[p.col - 2])))
        return {p.line, p.col - 1};
    for (std::size_t context = kContext;; context *= 2) {
        const auto [from, to] = Around(line, p.col, context);
        std::u16string buffer;
        const std::u16string_view around = Utf16(line.substr(from, to - from), buffer);
        const std::size_t previous = from + layout_.Measure().PreviousStop(around, p.col - from);
        // The mirror of Next: a stop at the window's front is believed only when that is the start
        // of the line.
        if (previous > from || from == 0)
            return {p.line, previous};
    }
}

TextPos TextCursor::PreviousWord(TextPos p) const
{
    // At the start of a line the step goes over the break, to the end of the line before.
    if (p.col == 0)
        return Previous(p);
    return Snapped({p.line, PreviousWordStart(text_.Line(p.line), p.col)}, false);
}

TextPos TextCursor::NextWord(TextPos p) const
{
    const auto line = text_.Line(p.line);
    if (p.col >= line.size())
        return Next(p);
    return Snapped({p.line, NextWordStart(line, p.col)}, true);
}

std::pair<TextPos, TextPos> TextCursor::WordAt(TextPos p) const
{
    // Qualified because the member of the same name hides the free function.
    const auto [from, to] = textstore::WordAt(text_.Line(p.line), p.col);
    // A mark on a space belongs to it: the word keeps whole graphemes.
    return {Snapped({p.line, from}, false), Snapped({p.line, to}, true)};
}

TextPos TextCursor::Snapped(TextPos p, bool forward) const
{
    if (p.col == 0 || p.col >= text_.Line(p.line).size())
        return p;
    const TextPos start = Previous(p); // the grapheme that holds p starts here, or ends at p
    const TextPos end = Next(start);
    // For a letter and its mark at columns 0 and 1, column 1 snaps to 0 backward or 2 forward,
    // while column 2 is already a boundary and stays.
    return end == p ? p : forward ? end : start;
}

}  // namespace textstore
