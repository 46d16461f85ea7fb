#pragma once
// The caret and the selection of the text box, and how they move over the text as it
// is wrapped into rows: by grapheme, by word, by row with a remembered x, to the start
// and end of a row or of the text. Where a line wraps, the end of the upper row and the
// start of the lower one are two caret places at one text position; End and a click
// past a row's end reach the first, everything else the second.

#include "textstore/LineStore.h"
#include "textstore/WrapLayout.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace textstore {

// Where the caret stands.
struct CaretPlace {
    TextPos pos;
    // At a position where the line wraps: the end of the upper row rather than the start
    // of the lower one. False everywhere else.
    bool rowEnd = false;

    friend bool operator==(const CaretPlace& a, const CaretPlace& b)
    {
        return a.pos == b.pos && a.rowEnd == b.rowEnd;
    }
    friend bool operator!=(const CaretPlace& a, const CaretPlace& b) { return !(a == b); }
};

// One row of the wrapped text: code units [start, end) of a line (0-based).
struct Row {
    std::size_t line = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    bool wraps = false; // the line goes on in the next row
};

class TextCursor {
public:
    enum class Motion { Left, Right, WordLeft, WordRight, Up, Down, RowStart, RowEnd, TextStart, TextEnd };

    // Both must outlive the cursor; the layout must follow every change of the text.
    TextCursor(const LineStore& text, const WrapLayout& layout) : text_(text), layout_(layout) {}

    CaretPlace Place() const { return caret_; }
    TextPos Position() const { return caret_.pos; }
    TextPos Anchor() const { return anchor_; }
    bool HasSelection() const { return anchor_ != caret_.pos; }
    TextPos SelectionStart() const { return std::min(anchor_, caret_.pos); }
    TextPos SelectionEnd() const { return std::max(anchor_, caret_.pos); }

    // Puts the caret at `to`; `extend` keeps the anchor, selecting what lies between.
    void MoveTo(CaretPlace to, bool extend);
    void MoveTo(TextPos to, bool extend) { MoveTo(CaretPlace{to}, extend); }
    // Moves the caret; Up and Down go `rows` rows and keep the x the caret had before
    // its first move up or down. Left and Right without `extend` first collapse a
    // selection to its start or end.
    void Move(Motion motion, bool extend, std::size_t rows = 1);
    // The x the caret keeps while moving up and down.
    double PreferredX() const { return preferredX_; }

    // The layout.
    // Where the rows of a line start; kept for the line last asked about (a long line
    // that is not plain takes a while to measure) until LayoutChanged().
    const std::vector<std::size_t>& RowStartsOf(std::size_t line) const;
    // The text or its layout changed: the kept row starts are dropped.
    void LayoutChanged() { cachedLine_ = kNone; }
    std::size_t RowOf(CaretPlace p) const;
    Row RowAt(std::size_t row) const;
    // Where `p` stands in its row, from the row's left edge.
    double XOf(CaretPlace p) const;
    // The caret place of `row` nearest to `x`.
    CaretPlace PlaceAt(std::size_t row, double x) const;
    CaretPlace RowStart(CaretPlace p) const;
    CaretPlace RowEnd(CaretPlace p) const;

    // One grapheme on or back; a line break counts as one.
    TextPos Next(TextPos p) const;
    TextPos Previous(TextPos p) const;
    // To the start of the next word, or the start of this or the previous word (see
    // WordBoundary.h); a line break counts as a word of its own.
    TextPos NextWord(TextPos p) const;
    TextPos PreviousWord(TextPos p) const;
    // The word around `p`, or the white space there (see WordBoundary.h).
    std::pair<TextPos, TextPos> WordAt(TextPos p) const;

private:
    // The row of its line `p` stands in, given the line's row starts.
    static std::size_t RowInLine(CaretPlace p, const std::vector<std::size_t>& starts);
    // Keeps `rowEnd` only where the line wraps.
    CaretPlace Normalized(CaretPlace p) const;
    // `p`, or where the grapheme around it starts (or ends, `forward`).
    TextPos Snapped(TextPos p, bool forward) const;

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    const LineStore& text_;
    const WrapLayout& layout_;
    mutable std::size_t cachedLine_ = kNone;
    mutable std::size_t cachedColumns_ = 0;
    mutable std::vector<std::size_t> cachedStarts_;
    CaretPlace caret_;
    TextPos anchor_;
    double preferredX_ = 0;
};

}  // namespace textstore
