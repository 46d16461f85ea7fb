#pragma once
// A measure without a font: every character takes whole cells of a fixed-pitch grid,
// as a terminal lays text out. Plain characters and most others take one cell, wide
// East Asian characters and emoji two, combining marks and joiners none; a tab reaches
// the next stop of eight cells. A grapheme is a character with the marks, variation
// selectors and joined characters that follow it.

#include "textstore/TextMeasure.h"

namespace textstore {

class CellMeasure final : public TextMeasure {
public:
    explicit CellMeasure(double cellWidth = 1) : cellWidth_(cellWidth) {}
    static const CellMeasure& Instance();

    // Cells of one character: 0, 1 or 2 (a tab counts 1 here; its width depends on where
    // it stands).
    static int Cells(char32_t c);
    // Whether `c` joins the character before it into one grapheme.
    static bool Extends(char32_t c);

    double CellWidth() const override { return cellWidth_; }
    void Measure(std::u16string_view text, std::vector<double>& x, std::vector<char>& stops) const override;
    std::size_t NextStop(std::u16string_view text, std::size_t i) const override;
    std::size_t PreviousStop(std::u16string_view text, std::size_t i) const override;

private:
    double cellWidth_;
};

}  // namespace textstore
