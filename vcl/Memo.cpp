#include "vcl/Memo.h"

#include "textstore/TextMeasure.h"
#include "vcl/MemoAccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace vcl {

namespace {

using Motion = textstore::TextCursor::Motion;

constexpr int kMargin = 4;
constexpr int kDragScrollMs = 50; // how often the view scrolls while a selection is dragged outside

std::u16string_view View(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString ToQString(LineText text)
{
    if (text.IsLatin1())
        return QString::fromLatin1(text.Latin1().data(), static_cast<qsizetype>(text.size()));
    return ToQString(text.Utf16());
}

// Line breaks of any kind become "\n".
QString Normalized(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

struct KeyMotion {
    QKeySequence::StandardKey key;
    Motion motion;
    bool extend;
};

// The caret keys, as the platform binds them.
const KeyMotion kKeyMotions[] = {
    {QKeySequence::MoveToPreviousChar, Motion::Left, false},
    {QKeySequence::MoveToNextChar, Motion::Right, false},
    {QKeySequence::MoveToPreviousWord, Motion::WordLeft, false},
    {QKeySequence::MoveToNextWord, Motion::WordRight, false},
    {QKeySequence::MoveToPreviousLine, Motion::Up, false},
    {QKeySequence::MoveToNextLine, Motion::Down, false},
    {QKeySequence::MoveToStartOfLine, Motion::RowStart, false},
    {QKeySequence::MoveToEndOfLine, Motion::RowEnd, false},
    {QKeySequence::MoveToStartOfDocument, Motion::TextStart, false},
    {QKeySequence::MoveToEndOfDocument, Motion::TextEnd, false},
    {QKeySequence::SelectPreviousChar, Motion::Left, true},
    {QKeySequence::SelectNextChar, Motion::Right, true},
    {QKeySequence::SelectPreviousWord, Motion::WordLeft, true},
    {QKeySequence::SelectNextWord, Motion::WordRight, true},
    {QKeySequence::SelectPreviousLine, Motion::Up, true},
    {QKeySequence::SelectNextLine, Motion::Down, true},
    {QKeySequence::SelectStartOfLine, Motion::RowStart, true},
    {QKeySequence::SelectEndOfLine, Motion::RowEnd, true},
    {QKeySequence::SelectStartOfDocument, Motion::TextStart, true},
    {QKeySequence::SelectEndOfDocument, Motion::TextEnd, true},
};

}  // namespace

TMemo::TMemo(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    layout_.SetMeasure(measure_);
    Relayout();
    MemoAccessible::Install();
}

// ---- Content ------------------------------------------------------------------------

void TMemo::Load(LineStore&& lines)
{
    const std::u16string before = MemoAccessible::Listening() ? text_.Text({}, text_.End()) : std::u16string();
    text_ = std::move(lines);
    history_.Clear();
    layout_.Reset(text_, Columns());
    cursor_.Forget();
    cursor_.MoveTo(TextPos{}, false); // the old places may not exist in the new text
    UpdateScrollBar();
    CountRowsLater();
    MemoAccessible::TextLoaded(this, before);
    emit textChanged();
}

void TMemo::setPlainText(const QString& text)
{
    LineStore lines;
    lines.Insert({}, View(Normalized(text)));
    Load(std::move(lines));
    MoveCaret(TextPos{}, false);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TMemo::SetLines(LineStore&& lines)
{
    Load(std::move(lines));
    MoveCaret(text_.End(), false);
}

QString TMemo::toPlainText() const
{
    return ToQString(text_.Text({}, text_.End()));
}

QString TMemo::selectedText() const
{
    return ToQString(text_.Text(SelectionStart(), SelectionEnd()));
}

void TMemo::MoveCaretToEnd()
{
    Go(Motion::TextEnd, false);
}

void TMemo::Replace(TextPos a, TextPos b, std::u16string_view text, bool record)
{
    std::u16string removed = record || MemoAccessible::Listening() ? text_.Text(a, b) : std::u16string();
    text_.Remove(a, b);
    const TextPos end = text_.Insert(a, text);
    layout_.Update(text_, a.line, b.line - a.line + 1, end.line - a.line + 1);
    cursor_.Forget();
    MemoAccessible::TextReplaced(this, a, removed, text);
    if (record)
        history_.Record(a, std::move(removed), text);
    UpdateScrollBar();
    MoveCaret(end, false);
    emit textChanged();
}

void TMemo::insertText(const QString& text)
{
    Replace(SelectionStart(), SelectionEnd(), View(Normalized(text)), true);
}

void TMemo::DeleteSelectionOr(TextPos other)
{
    const TextPos caret = cursor_.Position();
    if (HasSelection())
        Replace(SelectionStart(), SelectionEnd(), {}, true);
    else if (other != caret)
        Replace(std::min(other, caret), std::max(other, caret), {}, true);
}

void TMemo::undo()
{
    if (const auto change = history_.Undo())
        Replace(change->from, change->to, change->text, false);
}

void TMemo::redo()
{
    if (const auto change = history_.Redo())
        Replace(change->from, change->to, change->text, false);
}

void TMemo::selectAll()
{
    history_.EndTyping();
    cursor_.MoveTo(TextPos{}, false);
    cursor_.MoveTo(text_.End(), true);
    CaretMoved();
    OfferSelection();
}

void TMemo::copy() const
{
    if (HasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TMemo::cut()
{
    copy();
    DeleteSelectionOr(cursor_.Position());
}

void TMemo::paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        insertText(text);
}

// ---- Geometry -------------------------------------------------------------------------

void TMemo::Relayout()
{
    measure_.SetFont(font());
    const QFontMetricsF metrics(font());
    rowHeight_ = std::max(static_cast<int>(std::ceil(metrics.lineSpacing())), 1);
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
    const std::size_t topLine = layout_.LineOfRow(TopRow());
    const bool atEnd = AtEnd();
    layout_.SetColumns(Columns());
    cursor_.Forget();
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
    if (!layout_.CountSome(std::size_t{1} << 19))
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

// ---- Caret movement ---------------------------------------------------------------------

void TMemo::MoveCaret(CaretPlace to, bool extend)
{
    cursor_.MoveTo(to, extend);
    CaretMoved();
}

void TMemo::Go(Motion motion, bool extend, std::size_t rows)
{
    history_.EndTyping();
    cursor_.Move(motion, extend, rows);
    CaretMoved();
}

void TMemo::CaretMoved()
{
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    MemoAccessible::CaretMoved(this);
}

void TMemo::SetHideSelection(bool hide)
{
    hideSelection_ = hide;
    viewport()->update();
}

void TMemo::SetSelection(TextPos anchor, TextPos caret)
{
    history_.EndTyping();
    cursor_.MoveTo(anchor, false);
    cursor_.MoveTo(caret, true);
    CaretMoved();
}

// ---- Events ----------------------------------------------------------------------------

bool TMemo::HandleKey(QKeyEvent* event, bool run)
{
    for (const KeyMotion& motion : kKeyMotions) {
        if (event->matches(motion.key)) {
            if (run)
                Go(motion.motion, motion.extend);
            return true;
        }
    }
    const auto is = [event](QKeySequence::StandardKey key) { return event->matches(key); };
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    std::function<void()> action;
    if (is(QKeySequence::Undo)) {
        action = [this] { undo(); };
    } else if (is(QKeySequence::Redo)) {
        action = [this] { redo(); };
    } else if (is(QKeySequence::Copy)) {
        action = [this] { copy(); };
    } else if (is(QKeySequence::Cut)) {
        action = [this] { cut(); };
    } else if (is(QKeySequence::Paste)) {
        action = [this] { paste(); };
    } else if (is(QKeySequence::SelectAll)) {
        action = [this] { selectAll(); };
    } else if (is(QKeySequence::MoveToNextPage) || is(QKeySequence::SelectNextPage)) {
        action = [this, extend = is(QKeySequence::SelectNextPage)] { Page(1, extend); };
    } else if (is(QKeySequence::MoveToPreviousPage) || is(QKeySequence::SelectPreviousPage)) {
        action = [this, extend = is(QKeySequence::SelectPreviousPage)] { Page(-1, extend); };
    } else if (is(QKeySequence::DeleteStartOfWord)) {
        action = [this] { DeleteSelectionOr(cursor_.PreviousWord(cursor_.Position())); };
    } else if (is(QKeySequence::DeleteEndOfWord)) {
        action = [this] { DeleteSelectionOr(cursor_.NextWord(cursor_.Position())); };
    } else if (is(QKeySequence::Backspace)
               || (event->key() == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)) {
        action = [this] { DeleteSelectionOr(cursor_.Previous(cursor_.Position())); };
    } else if (is(QKeySequence::Delete)) {
        action = [this] { DeleteSelectionOr(cursor_.Next(cursor_.Position())); };
    } else if (is(QKeySequence::InsertParagraphSeparator) || is(QKeySequence::InsertLineSeparator)) {
        action = [this] { insertText(QStringLiteral("\n")); };
    } else if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
               || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        action = [this] { ShowContextMenu(viewport()->mapToGlobal(CaretRect().bottomLeft())); };
    } else {
        const QString text = event->text();
        const bool command = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                             && !(modifiers & Qt::GroupSwitchModifier);
        if (text.isEmpty() || command || !text.at(0).isPrint())
            return false;
        action = [this, text] { insertText(text); };
    }
    if (run)
        action();
    return true;
}

bool TMemo::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && HandleKey(static_cast<QKeyEvent*>(event), false)) {
        event->accept(); // the key is the box's: no shortcut elsewhere takes it
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // Qt moves the focus before the key gets here when it can; what arrives is a Tab
        // that found no other place to go. It is never typed.
        event->accept();
        return;
    }
    if (HandleKey(event, true))
        event->accept();
    else
        event->ignore();
}

void TMemo::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        history_.EndTyping();
        MoveCaret(PlaceAt(point), event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The desktop's primary selection pastes where the middle button is pressed.
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        setFocus(Qt::MouseFocusReason);
        history_.EndTyping();
        MoveCaret(PlaceAt(point), false);
        if (!text.isEmpty())
            insertText(text);
    } else if (event->button() == Qt::RightButton) {
        const TextPos at = PosAt(point);
        if (!HasSelection() || at < SelectionStart() || SelectionEnd() < at) {
            history_.EndTyping();
            MoveCaret(PlaceAt(point), false);
        }
    }
}

void TMemo::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        DragTo(event->position().toPoint());
}

void TMemo::DragTo(QPoint point)
{
    dragPoint_ = point;
    const bool outside = point.y() < 0 || point.y() >= viewport()->height();
    if (outside && !dragScroll_.isActive())
        dragScroll_.start(kDragScrollMs, this);
    else if (!outside)
        dragScroll_.stop();
    // Outside the box the caret goes to the nearest row in view; the timer scrolls on.
    const QPoint inside(point.x(), std::clamp(point.y(), 0, kMargin + PageRows() * rowHeight_ - 1));
    history_.EndTyping();
    MoveCaret(PlaceAt(inside), true);
}

void TMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragScroll_.stop();
        OfferSelection();
    }
}

void TMemo::OfferSelection() const
{
    if (HasSelection() && QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto [from, to] = cursor_.WordAt(PosAt(event->position().toPoint()));
    history_.EndTyping();
    MoveCaret(from, false);
    MoveCaret(to, true);
    OfferSelection();
}

void TMemo::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Keyboard)
        ShowContextMenu(viewport()->mapToGlobal(CaretRect().bottomLeft()));
    else
        ShowContextMenu(event->globalPos());
}

void TMemo::ShowContextMenu(QPoint globalPos)
{
    QMenu menu(this);
    menu.addAction(tr("&Undo"), this, &TMemo::undo)->setEnabled(isUndoAvailable());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), this, &TMemo::cut)->setEnabled(HasSelection());
    menu.addAction(tr("&Copy"), this, &TMemo::copy)->setEnabled(HasSelection());
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    menu.addAction(tr("&Paste"), this, &TMemo::paste)->setEnabled(clipboard != nullptr && clipboard->hasText());
    menu.addAction(tr("&Delete"), this, [this] { DeleteSelectionOr(cursor_.Position()); })->setEnabled(HasSelection());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &TMemo::selectAll);
    menu.exec(globalPos);
}

void TMemo::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette colours = palette();
    const QColor text = colours.color(QPalette::Text);
    const bool showSelection = (hasFocus() || !hideSelection_) && HasSelection();
    const TextPos selStart = SelectionStart();
    const TextPos selEnd = SelectionEnd();
    const qreal cell = measure_.CellWidth();

    const std::size_t top = TopRow();
    const int visibleRows = viewport()->height() / rowHeight_ + 1;
    std::vector<std::size_t> starts;
    std::vector<double> xs;
    std::vector<char> stops;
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
            const LineText row = chars.substr(start, end - start);
            const int y = kMargin + r * rowHeight_;
            // The selected part of the row, [a, b) from its start, and whether the line
            // break after it is selected too.
            std::size_t a = row.size();
            std::size_t b = row.size();
            bool selectsBreak = false;
            if (showSelection && selStart.line <= line && line <= selEnd.line) {
                a = std::clamp(selStart.line == line ? selStart.col : 0, start, end) - start;
                b = std::clamp(selEnd.line == line ? selEnd.col : chars.size(), start, end) - start;
                selectsBreak = line < selEnd.line && k + 1 == starts.size();
            }
            if (textstore::IsPlain(row)) {
                // One cell a character: runs of text drawn at their columns.
                const qreal x0 = kMargin + static_cast<qreal>(a) * cell;
                const qreal x1 = kMargin + static_cast<qreal>(b + (selectsBreak ? 1 : 0)) * cell;
                if (x1 > x0)
                    painter.fillRect(QRectF(x0, y, x1 - x0, rowHeight_), colours.color(QPalette::Highlight));
                auto drawRun = [&](std::size_t from, std::size_t to) {
                    if (from < to)
                        painter.drawText(QPointF(kMargin + static_cast<qreal>(from) * cell, y + ascent_),
                                         ToQString(row.substr(from, to - from)));
                };
                painter.setPen(text);
                drawRun(0, a);
                drawRun(b, row.size());
                painter.setPen(colours.color(QPalette::HighlightedText));
                drawRun(a, b);
                continue;
            }
            std::u16string buffer;
            const std::u16string_view units = textstore::Utf16(row, buffer);
            if (!FontMeasure::NeedsShaping(units)) {
                // A grapheme at a time, each where it was measured.
                measure_.Measure(units, xs, stops);
                const qreal x0 = kMargin + xs[a];
                const qreal x1 = kMargin + xs[b] + (selectsBreak ? cell : 0);
                if (x1 > x0)
                    painter.fillRect(QRectF(x0, y, x1 - x0, rowHeight_), colours.color(QPalette::Highlight));
                for (std::size_t i = 0; i < units.size();) {
                    std::size_t next = i + 1;
                    while (next < units.size() && !stops[next])
                        ++next;
                    if (units[i] != u'\t') {
                        painter.setPen(i >= a && i < b ? colours.color(QPalette::HighlightedText) : text);
                        painter.drawText(QPointF(kMargin + xs[i], y + ascent_), ToQString(units.substr(i, next - i)));
                    }
                    i = next;
                }
                continue;
            }
            // Text that must be shaped as a whole is laid out by the font, as it was measured.
            QTextLayout rowLayout(ToQString(units));
            measure_.LayOut(rowLayout);
            QList<QTextLayout::FormatRange> selection;
            if (b > a) {
                QTextLayout::FormatRange range;
                range.start = static_cast<int>(a);
                range.length = static_cast<int>(b - a);
                range.format.setBackground(colours.color(QPalette::Highlight));
                range.format.setForeground(colours.color(QPalette::HighlightedText));
                selection.append(range);
            }
            if (selectsBreak) {
                const qreal x = kMargin + rowLayout.lineAt(0).cursorToX(static_cast<int>(row.size()));
                painter.fillRect(QRectF(x, y, cell, rowHeight_), colours.color(QPalette::Highlight));
            }
            painter.setPen(text);
            rowLayout.draw(&painter, QPointF(kMargin, y), selection);
        }
    }
    const QRect caret = preedit_.Paint(painter, CaretRect(), font(), colours);
    if (hasFocus() && caretShown_ && preedit_.CaretVisible())
        painter.fillRect(caret, text);
}

void TMemo::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (Columns() != layout_.Columns())
        Relayout();
    else
        UpdateScrollBar();
}

void TMemo::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Relayout();
}

void TMemo::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TMemo::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
    viewport()->update();
}

void TMemo::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    dragScroll_.stop();
    viewport()->update(); // the selection hides
}

void TMemo::RestartBlink()
{
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

void TMemo::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == counting_.timerId()) {
        CountSomeRows();
    } else if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update(preedit_.CaretIn(CaretRect(), font()));
    } else if (event->timerId() == dragScroll_.timerId()) {
        // Farther from the edge scrolls faster.
        const int beyond = dragPoint_.y() < 0 ? dragPoint_.y() : dragPoint_.y() - viewport()->height() + 1;
        const int rows = (beyond < 0 ? -1 : 1) * (1 + std::abs(beyond) / rowHeight_);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
        DragTo(dragPoint_);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        insertText(event->commitString());
    preedit_.Set(*event);
    viewport()->update();
    event->accept();
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRectF(preedit_.CaretIn(CaretRect(), font()).translated(viewport()->pos()));
    case Qt::ImFont:
        return font();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

}  // namespace vcl
