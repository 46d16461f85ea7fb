/*
 * Lays text out by adding up whole cells. Measure walks the text by code points, asks StopBefore
 * whether each begins a grapheme, and lets only those that do add to the running count. NextStop
 * and PreviousStop rest on the same StopBefore, so they land on the places that Measure marks as
 * stops.
 */
#include "textstore/CellMeasure.h"

namespace textstore {

namespace {

constexpr int kTabCells = 8;

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point starting at `i`, and how many code units it takes.
char32_t CodePointAt(std::u16string_view text, std::size_t i, std::size_t& units)
{
    // A surrogate without its partner comes back as it is, as one unit. A pair such as D83D DE00
    // gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
        units = 2;
        return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    units = 1;
    return text[i];
}

// Whether a grapheme starts at code unit `i` (0 < i < size).
bool StopBefore(std::u16string_view text, std::size_t i)
{
    // Without this test the second half of a pair would be read as a character of its own and
    // split the pair.
    if (IsLow(text[i]) && IsHigh(text[i - 1]))
        return false;
    if (text[i - 1] == 0x200D) // a zero-width joiner binds what follows
        return false;
    std::size_t units = 0;
    return !CellMeasure::Extends(CodePointAt(text, i, units));
}

}  // namespace

const CellMeasure& CellMeasure::Instance()
{
    static const CellMeasure measure;
    return measure;
}

bool CellMeasure::Extends(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
           || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xFE00 && c <= 0xFE0F)
           || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0100 && c <= 0xE01EF);
}

int CellMeasure::Cells(char32_t c)
{
    // This has to come before the wide ranges: 0x1F3FB to 0x1F3FF lie inside one of them and would
    // otherwise take two cells.
    if (Extends(c) || c == 0x200B || c == 0x00AD)
        return 0;
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0xA4CF)
                      || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
                      || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
                      || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F)
                      || (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

void CellMeasure::Measure(std::u16string_view text, std::vector<double>& x, std::vector<char>& stops) const
{
    // The extra entry is the end of the text, which is always a stop; empty text gives one
    // position, 0.
    x.assign(text.size() + 1, 0);
    stops.assign(text.size() + 1, 1);
    long cells = 0;
    std::size_t units = 1;
    for (std::size_t i = 0; i < text.size(); i += units) {
        const char32_t c = CodePointAt(text, i, units);
        const bool stop = i == 0 || StopBefore(text, i);
        stops[i] = stop;
        if (units == 2)
            stops[i + 1] = 0;
        x[i] = cells * cellWidth_;
        if (units == 2)
            x[i + 1] = x[i];
        if (!stop)
            continue; // part of the grapheme before it, which took its cells
        // From cell 3 a tab goes to 8, and from cell 8 on to 16.
        if (c == u'\t')
            cells = (cells / kTabCells + 1) * kTabCells;
        else
            cells += Cells(c);
    }
    x[text.size()] = cells * cellWidth_;
}

std::size_t CellMeasure::NextStop(std::u16string_view text, std::size_t i) const
{
    // Gives the size of the text when no further grapheme starts.
    for (++i; i < text.size(); ++i) {
        if (StopBefore(text, i))
            break;
    }
    return i;
}

std::size_t CellMeasure::PreviousStop(std::u16string_view text, std::size_t i) const
{
    // `i` must be above 0, as it is lowered before any test.
    for (--i; i > 0; --i) {
        if (StopBefore(text, i))
            break;
    }
    return i;
}

}  // namespace textstore
