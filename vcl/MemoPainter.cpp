#include "vcl/Memo.h"

#include "textstore/TextMeasure.h"
#include "vcl/FontMeasure.h"
#include "vcl/QtStrings.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <vector>

// Painting the rows in view, the selection and the caret. A row is painted one of three
// ways: plain text a cell a character, measured text a grapheme at a time, or text the
// font must shape as a whole.

namespace vcl {

namespace {

// How every row is painted.
struct RowStyle {
    QColor text;
    QColor highlight;
    QColor highlightedText;
    qreal left = 0; // where a row's first cell starts
    qreal cell = 1; // the width of a cell
    int height = 1;
    int ascent = 0;
};

// One row: its characters, its top, and its selected part [a, b) from its start
// (0-based), with whether the line break after it is selected too.
struct PaintedRow {
    LineText chars;
    int y = 0;
    std::size_t a = 0;
    std::size_t b = 0;
    bool selectsBreak = false;
};

// One cell a character: runs of text drawn at their columns.
void PaintPlainRow(QPainter& painter, const PaintedRow& row, const RowStyle& style)
{
    const qreal x0 = style.left + static_cast<qreal>(row.a) * style.cell;
    const qreal x1 = style.left + static_cast<qreal>(row.b + (row.selectsBreak ? 1 : 0)) * style.cell;
    if (x1 > x0)
        painter.fillRect(QRectF(x0, row.y, x1 - x0, style.height), style.highlight);
    auto drawRun = [&](std::size_t from, std::size_t to) {
        if (from < to)
            painter.drawText(QPointF(style.left + static_cast<qreal>(from) * style.cell, row.y + style.ascent),
                             ToQString(row.chars.substr(from, to - from)));
    };
    painter.setPen(style.text);
    drawRun(0, row.a);
    drawRun(row.b, row.chars.size());
    painter.setPen(style.highlightedText);
    drawRun(row.a, row.b);
}

// A grapheme at a time, each where it was measured.
void PaintMeasuredRow(QPainter& painter, const PaintedRow& row, std::u16string_view units, const RowStyle& style,
                      const FontMeasure& measure)
{
    std::vector<double> xs;
    std::vector<char> stops;
    measure.Measure(units, xs, stops);
    const qreal x0 = style.left + xs[row.a];
    const qreal x1 = style.left + xs[row.b] + (row.selectsBreak ? style.cell : 0);
    if (x1 > x0)
        painter.fillRect(QRectF(x0, row.y, x1 - x0, style.height), style.highlight);
    for (std::size_t i = 0; i < units.size();) {
        std::size_t next = i + 1;
        while (next < units.size() && !stops[next])
            ++next;
        if (units[i] != u'\t') {
            painter.setPen(i >= row.a && i < row.b ? style.highlightedText : style.text);
            painter.drawText(QPointF(style.left + xs[i], row.y + style.ascent), ToQString(units.substr(i, next - i)));
        }
        i = next;
    }
}

// Text that must be shaped as a whole is laid out by the font, as it was measured.
void PaintShapedRow(QPainter& painter, const PaintedRow& row, std::u16string_view units, const RowStyle& style,
                    const FontMeasure& measure)
{
    QTextLayout rowLayout(ToQString(units));
    measure.LayOut(rowLayout);
    QList<QTextLayout::FormatRange> selection;
    if (row.b > row.a) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(row.a);
        range.length = static_cast<int>(row.b - row.a);
        range.format.setBackground(style.highlight);
        range.format.setForeground(style.highlightedText);
        selection.append(range);
    }
    if (row.selectsBreak) {
        const qreal x = style.left + rowLayout.lineAt(0).cursorToX(static_cast<int>(row.chars.size()));
        painter.fillRect(QRectF(x, row.y, style.cell, style.height), style.highlight);
    }
    painter.setPen(style.text);
    rowLayout.draw(&painter, QPointF(style.left, row.y), selection);
}

}  // namespace

void TMemo::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette colours = palette();
    RowStyle style;
    style.text = colours.color(QPalette::Text);
    style.highlight = colours.color(QPalette::Highlight);
    style.highlightedText = colours.color(QPalette::HighlightedText);
    style.left = kMargin;
    style.cell = measure_.CellWidth();
    style.height = rowHeight_;
    style.ascent = ascent_;
    const bool showSelection = (hasFocus() || !hideSelection_) && HasSelection();
    const TextPos selStart = SelectionStart();
    const TextPos selEnd = SelectionEnd();

    const std::size_t top = TopRow();
    const int visibleRows = viewport()->height() / rowHeight_ + 1;
    std::vector<std::size_t> starts;
    std::u16string buffer;
    std::size_t line = layout_.LineOfRow(top);
    std::size_t k = top - layout_.FirstRow(line);
    for (int r = 0; r < visibleRows && line < text_.LineCount(); ++line, k = 0) {
        const auto chars = text_.Line(line);
        if (line == cursor_.Position().line)
            starts = cursor_.RowStartsOf(line); // known already, and needed again for the caret
        else
            layout_.RowStarts(chars, starts);
        for (; k < starts.size() && r < visibleRows; ++k, ++r) {
            const std::size_t start = starts[k];
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : chars.size();
            PaintedRow row;
            row.chars = chars.substr(start, end - start);
            row.y = kMargin + r * rowHeight_;
            row.a = row.b = row.chars.size();
            if (showSelection && selStart.line <= line && line <= selEnd.line) {
                row.a = std::clamp(selStart.line == line ? selStart.col : 0, start, end) - start;
                row.b = std::clamp(selEnd.line == line ? selEnd.col : chars.size(), start, end) - start;
                row.selectsBreak = line < selEnd.line && k + 1 == starts.size();
            }
            if (textstore::IsPlain(row.chars)) {
                PaintPlainRow(painter, row, style);
                continue;
            }
            buffer.clear();
            const std::u16string_view units = textstore::Utf16(row.chars, buffer);
            if (!FontMeasure::NeedsShaping(units))
                PaintMeasuredRow(painter, row, units, style, measure_);
            else
                PaintShapedRow(painter, row, units, style, measure_);
        }
    }
    const QRect caret = preedit_.Paint(painter, CaretRect(), font(), colours);
    if (hasFocus() && caretShown_ && preedit_.CaretVisible())
        painter.fillRect(caret, style.text);
}

}  // namespace vcl
