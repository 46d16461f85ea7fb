#pragma once
// Where the lines of the text box wrap. With a fixed-pitch font a row holds a fixed
// number of characters, so wrapping is arithmetic: a line breaks after the last space
// that still fits (the space stays at the end of its row), or, in a word longer than a
// row, anywhere. Most lines fit in one row and cost one comparison.

#include "textstore/LineStore.h"
#include "textstore/LineText.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace textstore {

class WrapLayout {
public:
    // Starts of the rows of one line of text at `columns` characters a row.
    static void RowStarts(LineText line, std::size_t columns, std::vector<std::size_t>& starts);
    static std::size_t RowCount(LineText line, std::size_t columns);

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
    std::vector<std::uint32_t> firstRow_{0}; // one more than there are lines
};

}  // namespace textstore
