#include "textstore/WrapLayout.h"

#include <algorithm>

namespace textstore {

namespace {

// Where the row after the one starting at `start` starts; `line` is a std::string_view
// or a std::u16string_view.
template <class Chars>
std::size_t NextRow(Chars line, std::size_t start, std::size_t columns)
{
    for (std::size_t k = start + columns; k > start; --k) {
        if (line[k] == ' ')
            return k + 1;
    }
    return start + columns; // no space that fits: break anywhere
}

bool IsBreakSpace(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// The same for a line that is not plain, by measured advances. Measures from `start`
// on, a stretch at a time: enough for a row, or the rest of the line when that fits.
std::size_t NextMeasuredRow(std::u16string_view line, std::size_t start, std::size_t columns,
                            const TextMeasure& measure, std::vector<double>& x, std::vector<char>& stops)
{
    const double width = static_cast<double>(columns) * measure.CellWidth() * (1 + 1e-9);
    std::size_t length = std::min(line.size() - start, 2 * columns + 16);
    for (;;) {
        measure.Measure(line.substr(start, length), x, stops);
        if (x[length] > width || start + length == line.size())
            break;
        length = std::min(line.size() - start, 2 * length);
    }
    if (x[length] <= width)
        return line.size(); // the rest fits
    std::size_t fit = 0;   // the last stop that fits
    std::size_t space = 0; // the stop after the last space that fits or hangs at the edge
    for (std::size_t k = 1; k <= length; ++k) {
        if (!stops[k])
            continue;
        if (fit > 0 && IsBreakSpace(line[start + fit]))
            space = k;
        if (x[k] > width)
            break;
        fit = k;
    }
    if (space != 0)
        return start + space;
    if (fit != 0)
        return start + fit;
    std::size_t one = 1; // a grapheme wider than a row takes a row of its own
    while (one < length && !stops[one])
        ++one;
    return start + one;
}

}  // namespace

void WrapLayout::RowStarts(LineText line, std::size_t columns, std::vector<std::size_t>& starts,
                           const TextMeasure& measure)
{
    columns = std::max<std::size_t>(columns, 1);
    starts.assign(1, 0);
    if (IsPlain(line)) {
        line.Visit([&](auto chars) {
            for (std::size_t start = 0; chars.size() - start > columns;) {
                start = NextRow(chars, start, columns);
                starts.push_back(start);
            }
        });
        return;
    }
    std::u16string buffer;
    const std::u16string_view chars = Utf16(line, buffer);
    std::vector<double> x;
    std::vector<char> stops;
    for (std::size_t start = NextMeasuredRow(chars, 0, columns, measure, x, stops); start < chars.size();
         start = NextMeasuredRow(chars, start, columns, measure, x, stops))
        starts.push_back(start);
}

std::size_t WrapLayout::RowCount(LineText line, std::size_t columns, const TextMeasure& measure)
{
    columns = std::max<std::size_t>(columns, 1);
    if (!IsPlain(line)) { // a tab or a wide character may need a row of its own
        std::vector<std::size_t> starts;
        RowStarts(line, columns, starts, measure);
        return starts.size();
    }
    if (line.size() <= columns)
        return 1;
    return line.Visit([&](auto chars) {
        std::size_t rows = 1;
        for (std::size_t start = 0; chars.size() - start > columns; ++rows)
            start = NextRow(chars, start, columns);
        return rows;
    });
}

void WrapLayout::Reset(const LineStore& text, std::size_t columns)
{
    columns_ = std::max<std::size_t>(columns, 1);
    firstRow_.resize(text.LineCount() + 1);
    std::uint32_t row = 0;
    for (std::size_t i = 0; i < text.LineCount(); ++i) {
        firstRow_[i] = row;
        row += static_cast<std::uint32_t>(RowCount(text.Line(i), columns_, *measure_));
    }
    firstRow_.back() = row;
}

void WrapLayout::Update(const LineStore& text, std::size_t first, std::size_t oldCount, std::size_t newCount)
{
    const std::uint32_t oldRows = firstRow_[first + oldCount] - firstRow_[first];
    const auto at = firstRow_.begin() + static_cast<std::ptrdiff_t>(first + 1);
    if (newCount > oldCount)
        firstRow_.insert(at, newCount - oldCount, 0);
    else
        firstRow_.erase(at, at + static_cast<std::ptrdiff_t>(oldCount - newCount));
    std::uint32_t row = firstRow_[first];
    for (std::size_t i = first; i < first + newCount; ++i) {
        firstRow_[i] = row;
        row += static_cast<std::uint32_t>(RowCount(text.Line(i), columns_, *measure_));
    }
    const std::int64_t delta = static_cast<std::int64_t>(row) - (firstRow_[first] + oldRows);
    if (delta == 0)
        return; // the common edit: typing within a line that keeps its rows
    for (std::size_t i = first + newCount; i < firstRow_.size(); ++i)
        firstRow_[i] = static_cast<std::uint32_t>(firstRow_[i] + delta);
}

std::size_t WrapLayout::LineOfRow(std::size_t row) const
{
    const auto it = std::upper_bound(firstRow_.begin(), firstRow_.end() - 1, static_cast<std::uint32_t>(row));
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - firstRow_.begin() - 1, 0));
}

}  // namespace textstore
