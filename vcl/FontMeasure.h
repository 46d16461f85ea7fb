#pragma once
// The text box's measure of characters that are not one plain cell wide, by the real
// advances of its font (QTextLayout) and the system's grapheme rules
// (QTextBoundaryFinder). Tab stops are every 8 average character widths.

#include "textstore/TextMeasure.h"

#include <QFont>
#include <QTextOption>

class QTextLayout;

namespace vcl {

class FontMeasure final : public textstore::TextMeasure {
public:
    FontMeasure();
    void SetFont(const QFont& font);
    const QFont& Font() const { return font_; }

    // Lays out one row of text the way it is measured, starting at x = 0.
    void LayOut(QTextLayout& layout) const;

    double CellWidth() const override { return cellWidth_; }
    void Measure(std::u16string_view text, std::vector<double>& x, std::vector<char>& stops) const override;
    std::size_t NextStop(std::u16string_view text, std::size_t i) const override;
    std::size_t PreviousStop(std::u16string_view text, std::size_t i) const override;
    bool IsWordChar(char32_t c) const override;

private:
    QFont font_;
    QTextOption option_;
    double cellWidth_ = 1;
};

}  // namespace vcl
