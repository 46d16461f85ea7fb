#pragma once
// Offsets over the whole text of a line store: UTF-16 code units with one "\n" between
// lines, 0-based, as assistive tools count them. The start of every block of lines is
// kept once counted and found by binary search, so millions of lines need neither a
// table of every line nor a walk over all of them for each question.

#include "textstore/LineStore.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace textstore {

class LineOffsets {
public:
    // Lines a kept start stands for.
    static constexpr std::size_t kBlock = 1024;

    // `text` must outlive this map; tell it of every change with LinesChangedFrom.
    explicit LineOffsets(const LineStore& text) : text_(text) {}

    // The offset of `pos`, clamped into the text.
    std::int64_t OffsetOf(TextPos pos) const;
    // The place at `offset`, clamped into the text.
    TextPos PosOf(std::int64_t offset) const;
    // The offset of the end of the text: its length.
    std::int64_t Size() const { return OffsetOf(text_.End()); }

    // The lines from `line` on (0-based) changed, or were added or removed: their starts
    // are counted again when next asked for.
    void LinesChangedFrom(std::size_t line);

private:
    std::int64_t LineStart(std::size_t line) const;
    // Counts the starts of blocks up to `block`.
    void CountBlocksTo(std::size_t block) const;
    std::int64_t LineLength(std::size_t line) const { return static_cast<std::int64_t>(text_.Line(line).size()); }

    const LineStore& text_;
    mutable std::vector<std::int64_t> blockStarts_; // offset of line k * kBlock
};

}  // namespace textstore
