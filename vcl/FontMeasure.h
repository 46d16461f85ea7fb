#pragma once
// The text box's measure of characters that are not one plain cell wide, by the real
// advances of its font and the system's grapheme rules (QTextBoundaryFinder). Tab stops
// are every 8 average character widths. Text whose graphemes do not change one another
// (Latin, Greek, Cyrillic, East Asian, symbols and emoji, with their marks) is measured a
// grapheme at a time, each grapheme's advance remembered, and drawn the same way; text
// that must be shaped as a whole (right-to-left and Indic scripts, for example) is laid
// out and drawn with QTextLayout.

#include "textstore/TextMeasure.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QTextOption>

class QTextLayout;

namespace vcl {

class FontMeasure final : public textstore::TextMeasure {
public:
    FontMeasure();
    void SetFont(const QFont& font);
    const QFont& Font() const { return font_; }

    // Whether `text` must be laid out as a whole rather than a grapheme at a time.
    static bool NeedsShaping(std::u16string_view text);
    // Lays out one row of text that needs shaping, starting at x = 0, as it is measured.
    void LayOut(QTextLayout& layout) const;

    double CellWidth() const override { return cellWidth_; }
    void Measure(std::u16string_view text, std::vector<double>& x, std::vector<char>& stops) const override;
    std::size_t NextStop(std::u16string_view text, std::size_t i) const override;
    std::size_t PreviousStop(std::u16string_view text, std::size_t i) const override;

private:
    double Advance(const QString& grapheme) const;

    QFont font_;
    QTextOption option_;
    double cellWidth_ = 1;
    double tabWidth_ = 8;
    mutable QHash<QString, double> advances_; // of graphemes measured so far
};

}  // namespace vcl
