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

}  // namespace

void WrapLayout::RowStarts(LineText line, std::size_t columns, std::vector<std::size_t>& starts)
{
    starts.assign(1, 0);
    line.Visit([&](auto chars) {
        for (std::size_t start = 0; chars.size() - start > columns;) {
            start = NextRow(chars, start, columns);
            starts.push_back(start);
        }
    });
}

std::size_t WrapLayout::RowCount(LineText line, std::size_t columns)
{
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
        row += static_cast<std::uint32_t>(RowCount(text.Line(i), columns_));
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
        row += static_cast<std::uint32_t>(RowCount(text.Line(i), columns_));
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
