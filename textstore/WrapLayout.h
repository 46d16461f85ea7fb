#pragma once
// Where the lines of the text box wrap. A row is `columns` cells of a fixed-pitch font
// wide. A line breaks after the last space that still fits (the space stays at the end
// of its row), or, in a word longer than a row, anywhere between two graphemes. A line
// of plain characters (one cell each) wraps by arithmetic and most such lines fit in
// one row; any other line is measured with the layout's TextMeasure.

#include "textstore/CellMeasure.h"
#include "textstore/LineStore.h"
#include "textstore/LineText.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace textstore {

class WrapLayout {
public:
    // Starts of the rows of one line of text at `columns` cells a row (0-based indexes
    // of the line's code units); the first is 0.
    static void RowStarts(LineText line, std::size_t columns, std::vector<std::size_t>& starts,
                          const TextMeasure& measure = CellMeasure::Instance());
    static std::size_t RowCount(LineText line, std::size_t columns,
                                const TextMeasure& measure = CellMeasure::Instance());
    void RowStarts(LineText line, std::vector<std::size_t>& starts) const
    {
        RowStarts(line, columns_, starts, *measure_);
    }

    // What measures lines that are not plain; it must outlive the layout. Reset after
    // changing it.
    void SetMeasure(const TextMeasure& measure) { measure_ = &measure; }
    const TextMeasure& Measure() const { return *measure_; }

    // Lays out every line.
    void Reset(const LineStore& text, std::size_t columns);
    // After an edit: lines [first, first + oldCount) are now [first, first + newCount).
    void Update(const LineStore& text, std::size_t first, std::size_t oldCount, std::size_t newCount);

    std::size_t Columns() const { return columns_; }
    std::size_t TotalRows() const { return firstRow_.back(); }
    std::size_t FirstRow(std::size_t line) const { return firstRow_[line]; }
    // The line a row belongs to.
    std::size_t LineOfRow(std::size_t row) const;

private:
    std::size_t columns_ = 1;
    const TextMeasure* measure_ = &CellMeasure::Instance();
    std::vector<std::uint32_t> firstRow_{0}; // one more than there are lines
};

}  // namespace textstore
