#include "vcl/Memo.h"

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

#include <algorithm>
#include <cmath>

namespace vcl {

namespace {

constexpr int kMargin = 4;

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

bool IsWordChar(char16_t c)
{
    return QChar(c).isLetterOrNumber() || c == u'_';
}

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
    Relayout();
}

// ---- Content ------------------------------------------------------------------------

void TMemo::Load(LineStore&& lines)
{
    text_ = std::move(lines);
    undo_.clear();
    redo_.clear();
    typing_ = false;
    layout_.Reset(text_, Columns());
    UpdateScrollBar();
    CountRowsLater();
}

void TMemo::setPlainText(const QString& text)
{
    LineStore lines;
    lines.Insert({}, View(Normalized(text)));
    Load(std::move(lines));
    caret_ = anchor_ = {};
    preferredColumn_ = 0;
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
    MoveCaret(text_.End(), false);
}

void TMemo::Replace(TextPos a, TextPos b, std::u16string_view text, bool record)
{
    std::u16string removed = record ? text_.Text(a, b) : std::u16string();
    text_.Remove(a, b);
    const TextPos end = text_.Insert(a, text);
    layout_.Update(text_, a.line, b.line - a.line + 1, end.line - a.line + 1);
    const bool plainTyping = record && removed.empty() && text.find(u'\n') == std::u16string_view::npos;
    if (record) {
        redo_.clear();
        if (typing_ && plainTyping && !undo_.empty() && undo_.back().removed.empty()
            && LineStore::EndOf(undo_.back().at, undo_.back().inserted) == a) {
            undo_.back().inserted += text; // one undo step for a run of typing
        } else {
            undo_.push_back({a, std::move(removed), std::u16string(text)});
        }
    }
    UpdateScrollBar();
    MoveCaret(end, false);
    typing_ = plainTyping; // a run of typing goes on until the caret moves otherwise
}

void TMemo::insertText(const QString& text)
{
    Replace(SelectionStart(), SelectionEnd(), View(Normalized(text)), true);
}

void TMemo::DeleteSelectionOr(TextPos other)
{
    if (HasSelection())
        Replace(SelectionStart(), SelectionEnd(), {}, true);
    else if (other != caret_)
        Replace(std::min(other, caret_), std::max(other, caret_), {}, true);
}

void TMemo::undo()
{
    Step(undo_, redo_, true);
}

void TMemo::redo()
{
    Step(redo_, undo_, false);
}

void TMemo::Step(std::vector<Edit>& from, std::vector<Edit>& to, bool back)
{
    if (from.empty())
        return;
    Edit edit = std::move(from.back());
    from.pop_back();
    const std::u16string& now = back ? edit.inserted : edit.removed;
    const std::u16string& then = back ? edit.removed : edit.inserted;
    Replace(edit.at, LineStore::EndOf(edit.at, now), then, false);
    to.push_back(std::move(edit));
}

void TMemo::selectAll()
{
    anchor_ = {};
    caret_ = text_.End();
    EnsureCaretVisible();
    viewport()->update();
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
    DeleteSelectionOr(caret_);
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
    const QFontMetricsF metrics(font());
    charWidth_ = std::max<qreal>(metrics.horizontalAdvance(QLatin1Char('x')), 1);
    rowHeight_ = std::max(static_cast<int>(std::ceil(metrics.lineSpacing())), 1);
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
    const std::size_t topLine = layout_.LineOfRow(TopRow());
    layout_.SetColumns(Columns());
    UpdateScrollBar();
    verticalScrollBar()->setValue(static_cast<int>(layout_.FirstRow(std::min(topLine, text_.LineCount() - 1))));
    viewport()->update();
    CountRowsLater();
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
    // where it is on screen, until the scroll bar's range is exact.
    const std::size_t top = TopRow();
    const std::size_t topLine = layout_.LineOfRow(top);
    const std::size_t below = top - std::min(top, layout_.FirstRow(topLine));
    if (!layout_.CountSome(std::size_t{1} << 19))
        counting_.stop();
    UpdateScrollBar();
    verticalScrollBar()->setValue(static_cast<int>(layout_.FirstRow(topLine) + below));
}

std::size_t TMemo::Columns() const
{
    const qreal width = viewport()->width() - 2 * kMargin;
    return static_cast<std::size_t>(std::max<qreal>(std::floor(width / charWidth_), 1));
}

int TMemo::PageRows() const
{
    return std::max((viewport()->height() - kMargin) / rowHeight_, 1);
}

std::size_t TMemo::TopRow() const
{
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

void TMemo::UpdateScrollBar()
{
    const int page = PageRows();
    const int total = static_cast<int>(layout_.TotalRows());
    verticalScrollBar()->setRange(0, std::max(total - page, 0));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
}

std::size_t TMemo::RowOf(TextPos pos) const
{
    std::vector<std::size_t> starts;
    WrapLayout::RowStarts(text_.Line(pos.line), layout_.Columns(), starts);
    const auto row = std::upper_bound(starts.begin(), starts.end(), pos.col) - starts.begin() - 1;
    return layout_.FirstRow(pos.line) + static_cast<std::size_t>(row);
}

TextPos TMemo::PosInRow(std::size_t row, std::size_t column) const
{
    row = std::min(row, layout_.TotalRows() - 1);
    const std::size_t line = layout_.LineOfRow(row);
    const LineText text = text_.Line(line);
    std::vector<std::size_t> starts;
    WrapLayout::RowStarts(text, layout_.Columns(), starts);
    const std::size_t k = row - layout_.FirstRow(line);
    const std::size_t start = starts[k];
    const bool lastRow = k + 1 == starts.size();
    // A wrapped row's end is the next row's start, so it is not a place on this row.
    const std::size_t last = lastRow ? text.size() : starts[k + 1] - 1;
    return {line, std::min(start + column, last)};
}

TextPos TMemo::PosAt(QPoint point) const
{
    const int y = std::max(point.y() - kMargin, 0);
    const std::size_t row = TopRow() + static_cast<std::size_t>(y / rowHeight_);
    const qreal x = std::max<qreal>(point.x() - kMargin, 0);
    return PosInRow(row, static_cast<std::size_t>(std::lround(x / charWidth_)));
}

QRect TMemo::CaretRect() const
{
    const std::size_t row = RowOf(caret_);
    const TextPos start = RowStart(caret_);
    const int x = kMargin + static_cast<int>(std::lround(static_cast<qreal>(caret_.col - start.col) * charWidth_));
    const int y = kMargin + (static_cast<int>(row) - static_cast<int>(TopRow())) * rowHeight_;
    return {x, y, 2, rowHeight_};
}

void TMemo::EnsureCaretVisible()
{
    const auto row = static_cast<int>(RowOf(caret_));
    QScrollBar* bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + PageRows())
        bar->setValue(row - PageRows() + 1);
}

// ---- Caret movement ---------------------------------------------------------------------

void TMemo::MoveCaret(TextPos to, bool extend, bool keepColumn)
{
    caret_ = to;
    if (!extend)
        anchor_ = to;
    if (!keepColumn)
        preferredColumn_ = caret_.col - RowStart(caret_).col;
    typing_ = false;
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
}

TextPos TMemo::Left(TextPos p, bool word) const
{
    if (p.col == 0)
        return p.line == 0 ? p : TextPos{p.line - 1, text_.Line(p.line - 1).size()};
    if (!word)
        return {p.line, p.col - 1};
    const LineText line = text_.Line(p.line);
    std::size_t col = p.col;
    while (col > 0 && !IsWordChar(line[col - 1]))
        --col;
    while (col > 0 && IsWordChar(line[col - 1]))
        --col;
    return {p.line, col};
}

TextPos TMemo::Right(TextPos p, bool word) const
{
    const LineText line = text_.Line(p.line);
    if (p.col == line.size())
        return p.line + 1 == text_.LineCount() ? p : TextPos{p.line + 1, 0};
    if (!word)
        return {p.line, p.col + 1};
    std::size_t col = p.col;
    while (col < line.size() && IsWordChar(line[col]))
        ++col;
    while (col < line.size() && !IsWordChar(line[col]))
        ++col;
    return {p.line, col};
}

TextPos TMemo::RowStart(TextPos p) const
{
    std::vector<std::size_t> starts;
    WrapLayout::RowStarts(text_.Line(p.line), layout_.Columns(), starts);
    return {p.line, *(std::upper_bound(starts.begin(), starts.end(), p.col) - 1)};
}

TextPos TMemo::RowEnd(TextPos p) const
{
    return PosInRow(RowOf(p), static_cast<std::size_t>(-1) / 2);
}

TextPos TMemo::RowsAway(TextPos p, std::ptrdiff_t rows) const
{
    const auto row = static_cast<std::ptrdiff_t>(RowOf(p)) + rows;
    const auto last = static_cast<std::ptrdiff_t>(layout_.TotalRows()) - 1;
    return PosInRow(static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(row, 0, last)), preferredColumn_);
}

// ---- Events ----------------------------------------------------------------------------

void TMemo::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo) {
        redo();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::Paste) {
        paste();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else {
        switch (event->key()) {
        case Qt::Key_Left:
            MoveCaret(HasSelection() && !shift && !ctrl ? SelectionStart() : Left(caret_, ctrl), shift);
            break;
        case Qt::Key_Right:
            MoveCaret(HasSelection() && !shift && !ctrl ? SelectionEnd() : Right(caret_, ctrl), shift);
            break;
        case Qt::Key_Up:
            MoveCaret(RowsAway(caret_, -1), shift, true);
            break;
        case Qt::Key_Down:
            MoveCaret(RowsAway(caret_, 1), shift, true);
            break;
        case Qt::Key_PageUp:
            MoveCaret(RowsAway(caret_, -PageRows()), shift, true);
            break;
        case Qt::Key_PageDown:
            MoveCaret(RowsAway(caret_, PageRows()), shift, true);
            break;
        case Qt::Key_Home:
            MoveCaret(ctrl ? TextPos{} : RowStart(caret_), shift);
            break;
        case Qt::Key_End:
            MoveCaret(ctrl ? text_.End() : RowEnd(caret_), shift);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            insertText(QStringLiteral("\n"));
            break;
        case Qt::Key_Backspace:
            DeleteSelectionOr(Left(caret_, ctrl));
            break;
        case Qt::Key_Delete:
            DeleteSelectionOr(Right(caret_, ctrl));
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Qt moves the focus before the key gets here when it can; what arrives is
            // a Tab that found no other place to go. It is never typed.
            break;
        default: {
            const QString text = event->text();
            const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                                 && !(event->modifiers() & Qt::GroupSwitchModifier);
            if (text.isEmpty() || command || !text.at(0).isPrint()) {
                event->ignore();
                return;
            }
            insertText(text);
        }
        }
    }
    event->accept();
}

void TMemo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        MoveCaret(PosAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    } else if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The desktop's primary selection pastes where the middle button is pressed.
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        setFocus(Qt::MouseFocusReason);
        MoveCaret(PosAt(event->position().toPoint()), false);
        if (!text.isEmpty())
            insertText(text);
    } else if (event->button() == Qt::RightButton) {
        const TextPos at = PosAt(event->position().toPoint());
        if (!HasSelection() || at < SelectionStart() || SelectionEnd() < at)
            MoveCaret(at, false);
    }
}

void TMemo::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        MoveCaret(PosAt(event->position().toPoint()), true);
}

void TMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OfferSelection();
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
    const TextPos at = PosAt(event->position().toPoint());
    const LineText line = text_.Line(at.line);
    std::size_t from = at.col;
    std::size_t to = at.col;
    while (from > 0 && IsWordChar(line[from - 1]))
        --from;
    while (to < line.size() && IsWordChar(line[to]))
        ++to;
    MoveCaret({at.line, from}, false);
    MoveCaret({at.line, to}, true);
    OfferSelection();
}

void TMemo::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("&Undo"), this, &TMemo::undo)->setEnabled(isUndoAvailable());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), this, &TMemo::cut)->setEnabled(HasSelection());
    menu.addAction(tr("&Copy"), this, &TMemo::copy)->setEnabled(HasSelection());
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    menu.addAction(tr("&Paste"), this, &TMemo::paste)->setEnabled(clipboard != nullptr && clipboard->hasText());
    menu.addAction(tr("&Delete"), this, [this] { DeleteSelectionOr(caret_); })->setEnabled(HasSelection());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &TMemo::selectAll);
    menu.exec(event->globalPos());
}

void TMemo::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette colours = palette();
    const QColor text = colours.color(QPalette::Text);
    const bool showSelection = hasFocus() && HasSelection();
    const TextPos selStart = SelectionStart();
    const TextPos selEnd = SelectionEnd();

    auto drawRun = [&](LineText line, std::size_t rowStart, std::size_t from, std::size_t to, int y) {
        if (from < to) {
            const qreal x = kMargin + static_cast<qreal>(from - rowStart) * charWidth_;
            painter.drawText(QPointF(x, y + ascent_), ToQString(line.substr(from, to - from)));
        }
    };

    const std::size_t top = TopRow();
    const int visibleRows = viewport()->height() / rowHeight_ + 1;
    std::vector<std::size_t> starts;
    std::size_t line = layout_.LineOfRow(top);
    std::size_t k = top - layout_.FirstRow(line);
    for (int r = 0; r < visibleRows && line < text_.LineCount(); ++line, k = 0) {
        const LineText chars = text_.Line(line);
        WrapLayout::RowStarts(chars, layout_.Columns(), starts);
        for (; k < starts.size() && r < visibleRows; ++k, ++r) {
            const std::size_t start = starts[k];
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : chars.size();
            const int y = kMargin + r * rowHeight_;
            std::size_t a = end;
            std::size_t b = end;
            bool selectsBreak = false;
            if (showSelection && selStart.line <= line && line <= selEnd.line) {
                a = std::clamp(selStart.line == line ? selStart.col : 0, start, end);
                b = std::clamp(selEnd.line == line ? selEnd.col : chars.size(), start, end);
                selectsBreak = line < selEnd.line && k + 1 == starts.size();
                const qreal x0 = kMargin + static_cast<qreal>(a - start) * charWidth_;
                const qreal x1 = kMargin + static_cast<qreal>(b - start + (selectsBreak ? 1 : 0)) * charWidth_;
                if (x1 > x0)
                    painter.fillRect(QRectF(x0, y, x1 - x0, rowHeight_), colours.color(QPalette::Highlight));
            }
            painter.setPen(text);
            drawRun(chars, start, start, a, y);
            drawRun(chars, start, b, end, y);
            painter.setPen(colours.color(QPalette::HighlightedText));
            drawRun(chars, start, a, b, y);
        }
    }
    if (hasFocus() && caretShown_)
        painter.fillRect(CaretRect(), text);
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
        return;
    }
    if (event->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    caretShown_ = !caretShown_;
    viewport()->update(CaretRect());
}

void TMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty())
        insertText(event->commitString());
    event->accept();
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRectF(CaretRect().translated(viewport()->pos()));
    case Qt::ImFont:
        return font();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

}  // namespace vcl
