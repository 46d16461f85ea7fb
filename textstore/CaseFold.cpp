#include "textstore/CaseFold.h"

#include <cstdint>

namespace textstore {

namespace {

// A range of upper-case letters and how they fold: by a fixed distance, or (pairs) the
// upper-case letter at every other code with its lower-case form right after it.
struct FoldRange {
    char16_t first;
    char16_t last;
    std::int32_t delta; // 0: pairs
    bool oddUppers = false; // pairs whose upper-case letters have odd codes
};

constexpr FoldRange kRanges[] = {
    {0x0041, 0x005A, 0x20},
    {0x00B5, 0x00B5, 0x03BC - 0x00B5},
    {0x00C0, 0x00D6, 0x20},
    {0x00D8, 0x00DE, 0x20},
    {0x0100, 0x012F, 0},
    {0x0132, 0x0137, 0},
    {0x0139, 0x0148, 0, true},
    {0x014A, 0x0177, 0},
    {0x0178, 0x0178, 0x00FF - 0x0178},
    {0x0179, 0x017E, 0, true},
    {0x017F, 0x017F, 0x0073 - 0x017F},
    {0x0386, 0x0386, 0x03AC - 0x0386},
    {0x0388, 0x038A, 0x03AD - 0x0388},
    {0x038C, 0x038C, 0x03CC - 0x038C},
    {0x038E, 0x038F, 0x03CD - 0x038E},
    {0x0391, 0x03A1, 0x20},
    {0x03A3, 0x03AB, 0x20},
    {0x03C2, 0x03C2, 1},
    {0x0400, 0x040F, 0x50},
    {0x0410, 0x042F, 0x20},
    {0x0460, 0x0481, 0},
    {0x048A, 0x04BF, 0},
    {0x04C0, 0x04C0, 0x04CF - 0x04C0},
    {0x04C1, 0x04CE, 0, true},
    {0x04D0, 0x052F, 0},
    {0x0531, 0x0556, 0x30},
    {0x1E00, 0x1E95, 0},
    {0x1E9E, 0x1E9E, 0x00DF - 0x1E9E},
    {0x1EA0, 0x1EFF, 0},
    {0x2126, 0x2126, 0x03C9 - 0x2126},
    {0x212A, 0x212A, 0x006B - 0x212A},
    {0x212B, 0x212B, 0x00E5 - 0x212B},
    {0x2160, 0x216F, 0x10},
    {0x24B6, 0x24CF, 0x1A},
    {0xFF21, 0xFF3A, 0x20},
};

}  // namespace

char16_t FoldCase(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
    for (const FoldRange& range : kRanges) {
        if (c < range.first)
            return c; // the ranges are in order
        if (c > range.last)
            continue;
        if (range.delta != 0)
            return static_cast<char16_t>(c + range.delta);
        const bool upper = ((c & 1) != 0) == range.oddUppers;
        return upper ? static_cast<char16_t>(c + 1) : c;
    }
    return c;
}

}  // namespace textstore
