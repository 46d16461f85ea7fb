/*
 * Breaks lines into rows of a given width and maps between line and row numbers. Lines are grouped
 * into blocks; firstLine_ and firstRow_ hold running sums over them, so a look-up bisects to a
 * block and then searches the row offsets inside it. A block's rows may be an estimate until
 * CountMoreBlocks or a query landing in it counts them, which can shift the first rows of later
 * blocks. Update must follow an edit, or the sums no longer fit the text.
 */
#include "textstore/WrapLayout.h"

#include <algorithm>

namespace textstore {

namespace {

// Where the row after the one starting at `start` starts; `line` is a std::string_view
// or a std::u16string_view.
template <class Chars>
std::size_t NextRow(Chars line, std::size_t start, std::size_t columns)
{
    // The caller makes sure that more than `columns` characters remain, so line[start + columns]
    // exists. Starting there lets a space hang past the edge: with 3 columns, "abc de" breaks at 4
    // and "ab cde" at 3. A space at `start` itself is not taken.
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
    // The tiny margin keeps a row that fits exactly from being broken by rounding in the summed
    // advances.
    const double width = static_cast<double>(columns) * measure.CellWidth() * (1 + 1e-9);
    std::size_t length = std::min(line.size() - start, 2 * columns + 16);
    for (;;) {
        // Measured from the row's own start, because tab stops count from x = 0.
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
        // Runs before the width check, so a space that starts inside the row but ends beyond it
        // still counts. With one-cell characters, 3 columns and "abc d", k = 4 sets `space` to 4
        // though x[4] is too wide. A space at the row's start is no break.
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
    // Starting at 1 also makes the row move on by at least one code unit, or RowStarts() would
    // never end.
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
    // An empty line still has one row, starting at 0.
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

// Has to give the number of starts RowStarts() would list, so both step with the same functions;
// the plain case merely skips storing them.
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

namespace {

constexpr std::size_t kBlockLines = 4096;
// Texts up to this many lines in blocks not yet counted are counted at once.
constexpr std::size_t kCountAtOnce = 1 << 16;

}  // namespace

// Stands for a text of one empty line in one row until Reset() brings a real one.
WrapLayout::WrapLayout() : firstLine_{0, 1}, firstRow_{0, 1}
{
    Block line;
    line.lines = 1;
    line.counted = true;
    line.rows = 1;
    line.lengths = {{0, 1}};
    blocks_.push_back(std::move(line));
    countFrom_ = 1;
}

// Gathers what does not depend on the width, so SetColumns() can estimate again without
// summarising the text anew. Lengths below 256 are tallied: lines of 5, 5 and 300 give (300, 1)
// and (5, 2).
WrapLayout::Block WrapLayout::Summarize(std::size_t firstLine, std::size_t lines) const
{
    Block block;
    block.lines = static_cast<std::uint32_t>(lines);
    std::uint32_t shortLengths[256] = {};
    for (std::size_t i = firstLine; i < firstLine + lines; ++i) {
        const auto length = static_cast<std::uint32_t>(text_->Line(i).size());
        block.maxLength = std::max(block.maxLength, length);
        if (length < 256)
            ++shortLengths[length];
        else
            block.lengths.emplace_back(length, 1);
        block.printable &= text_->IsPrintableAscii(i);
    }
    for (std::uint32_t length = 0; length < 256; ++length) {
        if (shortLengths[length] != 0)
            block.lengths.emplace_back(length, shortLengths[length]);
    }
    return block;
}

std::uint64_t WrapLayout::Estimate(const Block& block) const
{
    // Each line needs at least its length in rows of columns_ cells; exact for lines
    // without spaces.
    std::uint64_t rows = 0;
    // Rounds up, with an empty line taking one row: at 80 columns, two lines of 200 add 2 * 3
    // rows.
    for (const auto& [length, lines] : block.lengths)
        rows += std::uint64_t{lines} * std::max<std::uint64_t>(1, (length + columns_ - 1) / columns_);
    return rows;
}

// Rebuilds firstRow_ from index `from` on, given that the entry before it is right and that there
// is one entry more than blocks. A change in the rows of block b therefore asks for b + 1.
void WrapLayout::SumRowsFrom(std::size_t from) const
{
    if (from == 0)
        firstRow_[0] = 0;
    for (std::size_t b = std::max<std::size_t>(from, 1); b <= blocks_.size(); ++b)
        firstRow_[b] = firstRow_[b - 1] + blocks_[b - 1].rows;
}

void WrapLayout::Reset(const LineStore& text, std::size_t columns)
{
    text_ = &text;
    blocks_.clear();
    const std::size_t lines = text.LineCount();
    blocks_.reserve(lines / kBlockLines + 1);
    firstLine_.assign(1, 0);
    for (std::size_t first = 0; first < lines; first += kBlockLines) {
        blocks_.push_back(Summarize(first, std::min(kBlockLines, lines - first)));
        firstLine_.push_back(first + blocks_.back().lines);
    }
    SetColumns(columns);
}

void WrapLayout::SetColumns(std::size_t columns)
{
    columns_ = std::max<std::size_t>(columns, 1);
    cachedBlock_ = static_cast<std::size_t>(-1);
    countFrom_ = blocks_.size();
    std::size_t uncounted = 0;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        Block& block = blocks_[b];
        block.counted = OneRowALine(block);
        block.rows = block.counted ? block.lines : Estimate(block);
        if (!block.counted) {
            countFrom_ = std::min(countFrom_, b);
            uncounted += block.lines;
        }
    }
    firstRow_.resize(blocks_.size() + 1);
    SumRowsFrom(0);
    if (uncounted != 0 && uncounted <= kCountAtOnce)
        CountMoreBlocks(uncounted);
}

// Leaves firstRow_ alone; the caller sums again once its blocks are counted.
void WrapLayout::CountBlockRows(std::size_t b)
{
    Block& block = blocks_[b];
    if (OneRowALine(block)) {
        block.rows = block.lines;
    } else {
        std::uint64_t rows = 0;
        const std::size_t first = static_cast<std::size_t>(firstLine_[b]);
        for (std::size_t i = first; i < first + block.lines; ++i)
            rows += RowCount(text_->Line(i), columns_, *measure_);
        block.rows = rows;
    }
    block.counted = true;
}

bool WrapLayout::CountMoreBlocks(std::size_t lines)
{
    const std::size_t from = countFrom_;
    std::size_t counted = 0;
    // Whole blocks are counted, so this may go past `lines`; the minimum of 1 lets a call with 0
    // still make progress.
    while (countFrom_ < blocks_.size() && counted < std::max<std::size_t>(lines, 1)) {
        if (!blocks_[countFrom_].counted) {
            CountBlockRows(countFrom_);
            counted += blocks_[countFrom_].lines;
        }
        ++countFrom_;
    }
    while (countFrom_ < blocks_.size() && blocks_[countFrom_].counted)
        ++countFrom_;
    if (countFrom_ != from)
        SumRowsFrom(from + 1);
    return !Exact();
}

void WrapLayout::EnsureCounted(std::size_t b) const
{
    if (blocks_[b].counted)
        return;
    RowsBeforeLines(b);
}

// Entry k is the number of rows before the block's line k, from 0: lines of 1, 3 and 2 rows give
// 0, 1, 4, 6. The vector is the shared cache, so a call for another block overwrites it. For an
// uncounted block this also replaces the estimate, even though the method is const.
const std::vector<std::uint64_t>& WrapLayout::RowsBeforeLines(std::size_t b) const
{
    if (cachedBlock_ == b)
        return cachedOffsets_;
    Block& block = blocks_[b];
    const std::size_t first = static_cast<std::size_t>(firstLine_[b]);
    cachedOffsets_.resize(block.lines + 1);
    std::uint64_t rows = 0;
    for (std::size_t k = 0; k < block.lines; ++k) {
        cachedOffsets_[k] = rows;
        rows += RowCount(text_->Line(first + k), columns_, *measure_);
    }
    cachedOffsets_[block.lines] = rows;
    cachedBlock_ = b;
    if (!block.counted) {
        block.counted = true;
        const bool moved = block.rows != rows;
        block.rows = rows;
        while (countFrom_ < blocks_.size() && blocks_[countFrom_].counted)
            ++countFrom_;
        if (moved)
            SumRowsFrom(b + 1);
    }
    return cachedOffsets_;
}

std::size_t WrapLayout::BlockOfLine(std::size_t line) const
{
    const auto it = std::upper_bound(firstLine_.begin(), firstLine_.end() - 1, std::uint64_t{line});
    return static_cast<std::size_t>(it - firstLine_.begin()) - 1;
}

std::size_t WrapLayout::FirstRow(std::size_t line) const
{
    if (line >= firstLine_.back())
        return TotalRows();
    const std::size_t b = BlockOfLine(line);
    const std::size_t k = line - static_cast<std::size_t>(firstLine_[b]);
    if (OneRowALine(blocks_[b]))
        return static_cast<std::size_t>(firstRow_[b] + k);
    // The result rests on the rows of the blocks before this one, so it may shift while some of
    // those are still estimates.
    const std::uint64_t offset = RowsBeforeLines(b)[k];
    return static_cast<std::size_t>(firstRow_[b] + offset);
}

std::size_t WrapLayout::LineOfRow(std::size_t row) const
{
    const std::size_t blocks = blocks_.size();
    for (;;) {
        const auto it = std::upper_bound(firstRow_.begin(), firstRow_.begin() + static_cast<std::ptrdiff_t>(blocks),
                                         std::uint64_t{row});
        const std::size_t b = static_cast<std::size_t>(std::max<std::ptrdiff_t>(it - firstRow_.begin() - 1, 0));
        if (!blocks_[b].counted) {
            EnsureCounted(b); // the rows after it may move: look again
            continue;
        }
        const Block& block = blocks_[b];
        const std::uint64_t offset = row - firstRow_[b];
        if (offset >= block.rows) // past the end of the text
            return static_cast<std::size_t>(firstLine_.back()) - 1;
        if (OneRowALine(block))
            return static_cast<std::size_t>(firstLine_[b] + offset);
        const std::vector<std::uint64_t>& offsets = RowsBeforeLines(b);
        // With offsets 0, 1, 4, 6, offset 3 falls in the second line, whose rows are 1 to 3.
        const auto at = std::upper_bound(offsets.begin(), offsets.end() - 1, offset);
        return static_cast<std::size_t>(firstLine_[b]) + static_cast<std::size_t>(at - offsets.begin() - 1);
    }
}

// Call after the text has changed: new lines are read from `text`, while firstLine_ still has the
// old numbering that finds the blocks. `oldCount` must be at least 1, as the last old line is
// looked up.
void WrapLayout::Update(const LineStore& text, std::size_t first, std::size_t oldCount, std::size_t newCount)
{
    text_ = &text;
    cachedBlock_ = static_cast<std::size_t>(-1);
    // The blocks the old lines were in are summarised anew, split where they grew long.
    const std::size_t b = BlockOfLine(first);
    const std::size_t e = BlockOfLine(first + oldCount - 1) + 1;
    const std::size_t start = static_cast<std::size_t>(firstLine_[b]);
    const std::size_t lines = static_cast<std::size_t>(firstLine_[e]) - start - oldCount + newCount;
    // One block may grow to 8192 lines before it is split. Replacing 1 line of a full block by
    // 5000 leaves 9095 lines, which become blocks of 4096, 4096 and 903.
    const std::size_t pieces = lines <= 2 * kBlockLines ? 1 : (lines + kBlockLines - 1) / kBlockLines;
    std::vector<Block> fresh;
    fresh.reserve(pieces);
    for (std::size_t from = start; from < start + lines;) {
        const std::size_t count = pieces == 1 ? lines : std::min(kBlockLines, start + lines - from);
        fresh.push_back(Summarize(from, count));
        from += count;
    }
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b), blocks_.begin() + static_cast<std::ptrdiff_t>(e));
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b), std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    firstLine_.resize(blocks_.size() + 1);
    // firstLine_[b] has not changed, and CountBlockRows() below needs the new sums to find its
    // lines.
    for (std::size_t i = b; i < blocks_.size(); ++i)
        firstLine_[i + 1] = firstLine_[i] + blocks_[i].lines;
    for (std::size_t i = b; i < b + fresh.size(); ++i)
        CountBlockRows(i); // edited lines are in view: count them now
    firstRow_.resize(blocks_.size() + 1);
    SumRowsFrom(b + 1);
    // Blocks not yet counted moved by the change in the number of blocks.
    countFrom_ = 0;
    while (countFrom_ < blocks_.size() && blocks_[countFrom_].counted)
        ++countFrom_;
}

}  // namespace textstore
