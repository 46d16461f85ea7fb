/*
 * Turns positions into offsets and back by adding line lengths from the nearest block start. Both
 * directions first extend the shared list of block starts as far as they need, even though they
 * are const. An edit must therefore be reported before the next question, or old starts are used.
 */
#include "textstore/LineOffsets.h"

#include <algorithm>

namespace textstore {

void LineOffsets::CountBlocksTo(std::size_t block) const
{
    if (blockStarts_.empty())
        blockStarts_.push_back(0);
    while (blockStarts_.size() <= block) {
        std::int64_t offset = blockStarts_.back();
        const std::size_t first = (blockStarts_.size() - 1) * kBlock;
        for (std::size_t i = first; i < first + kBlock; ++i)
            offset += LineLength(i) + 1;
        blockStarts_.push_back(offset);
    }
}

std::int64_t LineOffsets::LineStart(std::size_t line) const
{
    const std::size_t block = line / kBlock;
    CountBlocksTo(block);
    std::int64_t offset = blockStarts_[block];
    for (std::size_t i = block * kBlock; i < line; ++i)
        offset += LineLength(i) + 1;
    return offset;
}

std::int64_t LineOffsets::OffsetOf(TextPos pos) const
{
    const std::size_t line = std::min(pos.line, text_.LineCount() - 1);
    return LineStart(line) + static_cast<std::int64_t>(std::min(pos.col, text_.Line(line).size()));
}

TextPos LineOffsets::PosOf(std::int64_t offset) const
{
    const std::size_t count = text_.LineCount();
    offset = std::max<std::int64_t>(offset, 0);
    // Every block that starts in the text, counted, then the last one starting at or
    // before `offset` found by binary search.
    CountBlocksTo((count - 1) / kBlock);
    // An edit can leave a start kept just past the last line, so the search covers only blocks
    // that hold lines.
    const auto after = std::upper_bound(blockStarts_.begin(), blockStarts_.begin() + static_cast<std::ptrdiff_t>((count - 1) / kBlock + 1), offset);
    const auto block = static_cast<std::size_t>(after - blockStarts_.begin()) - 1;
    std::size_t line = block * kBlock;
    std::int64_t start = blockStarts_[block];
    // An offset on a line's end stays there: for "ab" and "c", 2 is {0, 2} and 3 is {1, 0}.
    while (line + 1 < count && start + LineLength(line) < offset) {
        start += LineLength(line) + 1;
        ++line;
    }
    const auto col = static_cast<std::size_t>(std::min(offset - start, LineLength(line)));
    return {line, col};
}

void LineOffsets::LinesChangedFrom(std::size_t line)
{
    // The start of the block that holds `line` stays; those after it may not.
    if (blockStarts_.size() > line / kBlock + 1)
        blockStarts_.resize(line / kBlock + 1);
}

}  // namespace textstore
