#include "vcl/Memo.h"

#include "textstore/TextMeasure.h"
#include "vcl/FontMeasure.h"

#include <QFontMetricsF>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

// The text box's geometry: rows, columns, the scroll bar and where text positions are
// on screen.

namespace vcl {

using Motion = textstore::TextCursor::Motion;

void TMemo::Relayout()
{
    measure_.SetFont(font());
    const QFontMetricsF metrics(font());
    rowHeight_ = std::max(static_cast<int>(std::ceil(metrics.lineSpacing())), 1);
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
    const std::size_t topLine = layout_.LineOfRow(TopRow());
    const bool atEnd = AtEnd();
    layout_.SetColumns(Columns());
    cursor_.LayoutChanged();
    // The rows of the lines to be shown are counted before the scroll bar's range is set.
    const std::size_t top = layout_.FirstRow(std::min(topLine, text_.LineCount() - 1));
    if (atEnd)
        layout_.LineOfRow(layout_.TotalRows() - 1);
    UpdateScrollBar();
    verticalScrollBar()->setValue(atEnd ? verticalScrollBar()->maximum() : static_cast<int>(top));
    viewport()->update();
    CountRowsLater();
}

bool TMemo::AtEnd() const
{
    return verticalScrollBar()->value() == verticalScrollBar()->maximum();
}

void TMemo::CountRowsLater()
{
    if (layout_.Exact())
        counting_.stop();
    else
        counting_.start(0, this);
}

void TMemo::CountSomeRows()
{
    // Rows are counted a slice at a time while the box is idle, the top line staying
    // where it is on screen (or the view at the end, if it was), until the scroll
    // bar's range is exact.
    const bool atEnd = AtEnd();
    const std::size_t top = TopRow();
    const std::size_t topLine = layout_.LineOfRow(top);
    const std::size_t below = top - std::min(top, layout_.FirstRow(topLine));
    if (!layout_.CountMoreBlocks(std::size_t{1} << 19))
        counting_.stop();
    UpdateScrollBar();
    verticalScrollBar()->setValue(atEnd ? verticalScrollBar()->maximum()
                                        : static_cast<int>(layout_.FirstRow(topLine) + below));
}

std::size_t TMemo::Columns() const
{
    const qreal width = viewport()->width() - 2 * kMargin;
    return static_cast<std::size_t>(std::max<qreal>(std::floor(width / measure_.CellWidth()), 1));
}

int TMemo::PageRows() const
{
    return std::max((viewport()->height() - kMargin) / rowHeight_, 1);
}

std::size_t TMemo::TopRow() const
{
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

std::size_t TMemo::TopLine() const
{
    return layout_.LineOfRow(TopRow());
}

void TMemo::ScrollLineToTop(std::size_t line)
{
    const std::size_t row = layout_.FirstRow(std::min(line, text_.LineCount() - 1));
    verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(row, INT_MAX)));
    viewport()->update();
}

void TMemo::UpdateScrollBar()
{
    const int page = PageRows();
    const int total = static_cast<int>(layout_.TotalRows());
    verticalScrollBar()->setRange(0, std::max(total - page, 0));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
}

CaretPlace TMemo::PlaceAt(QPoint point) const
{
    const int y = std::max(point.y() - kMargin, 0);
    const std::size_t row = TopRow() + static_cast<std::size_t>(y / rowHeight_);
    return cursor_.PlaceAt(row, std::max<qreal>(point.x() - kMargin, 0));
}

TextPos TMemo::PosAt(QPoint point) const
{
    return PlaceAt(point).pos;
}

QRect TMemo::CaretRect() const
{
    const CaretPlace place = cursor_.Place();
    const std::size_t row = cursor_.RowOf(place);
    // A space hanging at the end of a full row may reach past the edge; the caret stays in view.
    const int x = std::min(kMargin + static_cast<int>(std::lround(cursor_.XOf(place))), viewport()->width() - 2);
    const int y = kMargin + (static_cast<int>(row) - static_cast<int>(TopRow())) * rowHeight_;
    return {x, y, 2, rowHeight_};
}

QRect TMemo::CharacterRect(TextPos pos) const
{
    const CaretPlace place{pos};
    const std::size_t row = cursor_.RowOf(place);
    const textstore::Row cells = cursor_.RowAt(row);
    const double x0 = cursor_.XOf(place);
    const double x1 = pos.col < cells.end ? cursor_.XOf(CaretPlace{{pos.line, pos.col + 1}, true}) : x0 + measure_.CellWidth();
    const int y = kMargin + (static_cast<int>(row) - static_cast<int>(TopRow())) * rowHeight_;
    const int left = kMargin + static_cast<int>(std::lround(x0));
    return {left, y, std::max(static_cast<int>(std::lround(x1 - x0)), 1), rowHeight_};
}

void TMemo::EnsureCaretVisible()
{
    const auto row = static_cast<int>(cursor_.RowOf(cursor_.Place()));
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + PageRows())
        bar->setValue(row - PageRows() + 1);
}

void TMemo::Page(int direction, bool extend)
{
    const int page = PageRows();
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + direction * page);
    Go(direction > 0 ? Motion::Down : Motion::Up, extend, static_cast<std::size_t>(page));
}

}  // namespace vcl
