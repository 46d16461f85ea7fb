#include "textstore/LineOffsets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using textstore::LineOffsets;
using textstore::LineStore;
using textstore::TextPos;

// Lines "0", "1", ... "N-1", then the empty line after the last break: line i starts
// where the lengths before it and one break each end.
LineStore Numbered(std::size_t count)
{
    LineStore lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.AddLine(std::to_string(i));
    return lines;
}

std::int64_t StartOfNumbered(std::size_t line)
{
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < line; ++i)
        offset += static_cast<std::int64_t>(std::to_string(i).size()) + 1;
    return offset;
}

struct OffsetCase {
    const char* name;
    TextPos pos;
    std::int64_t offset;
};

TEST(LineOffsets, OffsetsAndPlacesMatchBothWays)
{
    // Three blocks and a part, so block starts and lines within blocks both count.
    const std::size_t count = 3 * LineOffsets::kBlock + 10;
    const LineStore lines = Numbered(count);
    const LineOffsets offsets(lines);
    const OffsetCase cases[] = {
        {"the start", {0, 0}, 0},
        {"within the first line", {0, 1}, 1},
        {"the second line", {1, 0}, 2},
        {"the last line of a block", {LineOffsets::kBlock - 1, 2}, StartOfNumbered(LineOffsets::kBlock - 1) + 2},
        {"the first line of a block", {LineOffsets::kBlock, 0}, StartOfNumbered(LineOffsets::kBlock)},
        {"far into the text", {2 * LineOffsets::kBlock + 7, 3}, StartOfNumbered(2 * LineOffsets::kBlock + 7) + 3},
        {"the empty last line", {count, 0}, StartOfNumbered(count)},
    };
    for (const OffsetCase& c : cases) {
        EXPECT_EQ(offsets.OffsetOf(c.pos), c.offset) << c.name;
        EXPECT_EQ(offsets.PosOf(c.offset), c.pos) << c.name;
    }
    EXPECT_EQ(offsets.Size(), StartOfNumbered(count));
}

TEST(LineOffsets, ClampsIntoTheText)
{
    const LineStore lines = Numbered(20);
    const LineOffsets offsets(lines);
    EXPECT_EQ(offsets.PosOf(-5), (TextPos{0, 0}));
    EXPECT_EQ(offsets.PosOf(offsets.Size() + 100), lines.End());
    EXPECT_EQ(offsets.OffsetOf({999, 0}), offsets.Size());
    EXPECT_EQ(offsets.OffsetOf({3, 99}), StartOfNumbered(3) + 1); // "3" has one character
    // An offset on a line break is the end of the line before it.
    EXPECT_EQ(offsets.PosOf(1), (TextPos{0, 1}));
}

TEST(LineOffsets, FollowsEditsAboveWhatWasCounted)
{
    LineStore lines = Numbered(3 * LineOffsets::kBlock);
    LineOffsets offsets(lines);
    const TextPos far{2 * LineOffsets::kBlock + 5, 0};
    const std::int64_t before = offsets.OffsetOf(far); // counts the blocks up to there
    lines.Insert({10, 0}, u"abc\nde");
    offsets.LinesChangedFrom(10);
    const TextPos moved{far.line + 1, 0};
    EXPECT_EQ(offsets.OffsetOf(moved), before + 6);
    EXPECT_EQ(offsets.PosOf(before + 6), moved);
    lines.Remove({0, 0}, {LineOffsets::kBlock + 3, 0});
    offsets.LinesChangedFrom(0);
    EXPECT_EQ(offsets.Size(), static_cast<std::int64_t>(lines.Text({}, lines.End()).size()));
}

}  // namespace
