#pragma once
// Where the lines of the text box wrap. A row is `columns` cells of a fixed-pitch font
// wide. A line breaks after the last space that still fits (the space stays at the end
// of its row), or, in a word longer than a row, anywhere between two graphemes. A line
// of plain characters (one cell each) wraps by arithmetic and most such lines fit in
// one row; any other line is measured with the layout's TextMeasure.
//
// The rows of the whole text are kept per block of a few thousand lines. A block whose
// lines are all printable ASCII and no longer than a row has one row a line, known
// without looking at the lines again, so a change of width costs a pass over the blocks,
// not over the lines. Other blocks are counted when a query reaches them, or a slice at
// a time by CountMoreBlocks; until then their rows are estimated from their line
// lengths and TotalRows is an estimate (Exact() says which).

#include "textstore/CellMeasure.h"
#include "textstore/LineStore.h"
#include "textstore/LineText.h"

#include <cstddef>
#include <cstdint>
#include <utility>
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

    WrapLayout(); // the layout of one empty line, as a new LineStore holds

    // What measures lines that are not plain; it must outlive the layout. Reset or
    // SetColumns after changing it.
    void SetMeasure(const TextMeasure& measure) { measure_ = &measure; }
    const TextMeasure& Measure() const { return *measure_; }

    // Lays out a whole new text. The layout reads `text` again when it counts rows
    // later, so `text` must outlive it or be handed over again by Reset or Update.
    void Reset(const LineStore& text, std::size_t columns);
    // Lays out the same text at another width, or with another measure.
    void SetColumns(std::size_t columns);
    // After an edit: lines [first, first + oldCount) are now [first, first + newCount).
    void Update(const LineStore& text, std::size_t first, std::size_t oldCount, std::size_t newCount);

    std::size_t Columns() const { return columns_; }
    std::size_t TotalRows() const { return static_cast<std::size_t>(firstRow_.back()); }
    // The first row of a line (0-based, as are rows); LineCount() gives TotalRows().
    std::size_t FirstRow(std::size_t line) const;
    // The line a row belongs to; a row past the end belongs to the last line.
    std::size_t LineOfRow(std::size_t row) const;

    // Whether every block has been counted, so that TotalRows is exact.
    bool Exact() const { return countFrom_ == blocks_.size(); }
    // Counts blocks not yet counted, about `lines` lines' worth, in text order; returns
    // whether some remain. Rows before a counted block do not move.
    bool CountMoreBlocks(std::size_t lines);

private:
    struct Block {
        std::uint32_t lines = 0;
        std::uint32_t maxLength = 0;
        bool printable = true; // every character printable ASCII, so one cell wide
        bool counted = false;  // `rows` is exact at columns_, not an estimate
        std::uint64_t rows = 0;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> lengths; // (length, lines)
    };

    Block Summarize(std::size_t firstLine, std::size_t lines) const;
    bool OneRowALine(const Block& block) const { return block.printable && block.maxLength <= columns_; }
    std::uint64_t Estimate(const Block& block) const;
    // Counts the rows of a block as a whole, keeping no row starts of its lines.
    void CountBlockRows(std::size_t block);
    std::size_t BlockOfLine(std::size_t line) const;
    // Rows before each line of a counted or uncounted block, and its total at the end;
    // counts the block.
    const std::vector<std::uint64_t>& RowsBeforeLines(std::size_t block) const;
    // Counts a block not yet counted, through RowsBeforeLines.
    void EnsureCounted(std::size_t block) const;
    // Sets firstRow_ from block `from` on.
    void SumRowsFrom(std::size_t from) const;

    const LineStore* text_ = nullptr;
    std::size_t columns_ = 1;
    const TextMeasure* measure_ = &CellMeasure::Instance();
    // Counting is done by const queries as well, hence mutable.
    mutable std::vector<Block> blocks_;
    std::vector<std::uint64_t> firstLine_;        // per block, then the line count
    mutable std::vector<std::uint64_t> firstRow_; // per block, then the row count
    mutable std::size_t countFrom_ = 0;           // every block before it is counted
    mutable std::size_t cachedBlock_ = static_cast<std::size_t>(-1);
    mutable std::vector<std::uint64_t> cachedOffsets_;
};

}  // namespace textstore
