/*
 * Finds words in one line by scanning from an index until white space begins or ends, with an
 * index past the end treated as the end.
 */
#include "textstore/WordBoundary.h"

#include <algorithm>

namespace textstore {

std::pair<std::size_t, std::size_t> WordAt(LineText line, std::size_t i)
{
    i = std::min(i, line.size());
    // After trailing white space, or in an empty line, no word ends here.
    if (i == line.size() && (i == 0 || IsWhiteSpace(line[i - 1])))
        return {i, i};
    // The run of the kind found at `i` (or just before the end).
    const bool space = IsWhiteSpace(line[i < line.size() ? i : i - 1]);
    // Both ends grow from `i`: in "ab cd", index 5 looks at the "d" and gives [3, 5).
    std::size_t from = i;
    std::size_t to = i;
    while (from > 0 && IsWhiteSpace(line[from - 1]) == space)
        --from;
    while (to < line.size() && IsWhiteSpace(line[to]) == space)
        ++to;
    return {from, to};
}

std::size_t NextWordStart(LineText line, std::size_t i)
{
    while (i < line.size() && !IsWhiteSpace(line[i]))
        ++i;
    while (i < line.size() && IsWhiteSpace(line[i]))
        ++i;
    return std::min(i, line.size());
}

std::size_t PreviousWordStart(LineText line, std::size_t i)
{
    i = std::min(i, line.size());
    while (i > 0 && IsWhiteSpace(line[i - 1]))
        --i;
    while (i > 0 && !IsWhiteSpace(line[i - 1]))
        --i;
    return i;
}

}  // namespace textstore
