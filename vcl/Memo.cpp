/*
 * Holds the text box's own edits, caret moves and reports to assistive tools. A new text comes in
 * through Load and an edit through Replace; both change the line store first, then tell the
 * offsets, the wrapped layout and the cursor, which all describe that store, and only then move
 * the scroll bar or report a caret. MoveCaret, Go and SetSelection end in CaretMoved, which brings
 * the caret into view, restarts its blinking, repaints and reports. One timer handler serves the
 * counting of rows, the blinking and the scrolling during a drag.
 */
#include "vcl/Memo.h"

#include "vcl/AccessibleReports.h"
#include "vcl/MemoAccessible.h"
#include "vcl/QtStrings.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace vcl {

namespace {

// The longest new text told to assistive tools in full, old and new together.
constexpr std::int64_t kToldInFull = std::int64_t{1} << 16;

using Motion = textstore::TextCursor::Motion;

// Line breaks of any kind become "\n".
QString Normalized(QString text)
{
    // The pair goes first: were "\r" replaced before it, "a\r\nb" would become "a\n\nb" and gain
    // an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A stand-in for text that is not copied: as many spaces as it has characters, as Qt's
// own text boxes report removed text.
QString Placeholder(std::int64_t length)
{
    return QString(static_cast<qsizetype>(std::clamp<std::int64_t>(length, 0, INT_MAX)), QLatin1Char(' '));
}

// Offsets are 64-bit in the text but int in Qt's events: one past INT_MAX is told as INT_MAX.
int Clamped(std::int64_t offset)
{
    return static_cast<int>(std::clamp<std::int64_t>(offset, 0, INT_MAX));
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
    layout_.SetMeasure(measure_);
    Relayout();
    MemoAccessible::Install();
}

// ---- Content ------------------------------------------------------------------------

void TMemo::Load(LineStore&& lines)
{
    // The old length has to be read before text_ is replaced, as offsets_ counts whatever text_
    // holds. It is added to the new length below: 40000 characters giving way to 20000 are told,
    // to 30000 they are not, the limit being 65536.
    const bool reporting = accessible::Listening();
    const std::int64_t before = reporting ? offsets_.Size() : 0;
    text_ = std::move(lines);
    offsets_.LinesChangedFrom(0);
    history_.Clear();
    layout_.Reset(text_, Columns());
    cursor_.LayoutChanged();
    cursor_.MoveTo(TextPos{}, false); // the old places may not exist in the new text
    UpdateScrollBar();
    CountRowsLater();
    // A new text is told to assistive tools only while it is short: a listing of
    // millions of lines would be a message of its own size to each of them, copied
    // twice on the way. They read the new text through the caret's move, which follows.
    if (reporting && before + offsets_.Size() <= kToldInFull)
        ReportTextChange(0, before, Text({}, text_.End()));
    emit textChanged();
}

void TMemo::setPlainText(const QString& text)
{
    LineStore lines;
    lines.Insert({}, View(Normalized(text)));
    Load(std::move(lines));
    // Load has already put the cursor here; this call adds what CaretMoved does, the report of the
    // caret included.
    MoveCaret(TextPos{}, false);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TMemo::SetLines(LineStore&& lines)
{
    Load(std::move(lines));
    MoveCaret(text_.End(), false);
}

void TMemo::MoveCaretToEnd()
{
    Go(Motion::TextEnd, false);
}

// Needs a <= b, since the line counts below are differences. `text` is still read after text_ has
// changed, so it must not point into text_. With `record` false the history is left alone.
void TMemo::Replace(TextPos a, TextPos b, std::u16string_view text, bool record, std::optional<TextPos> caret)
{
    // The place and the length removed are measured in the old text, before Remove makes its
    // offsets invalid. The history likewise takes the old text and the old caret first.
    const bool reporting = accessible::Listening();
    const std::int64_t where = reporting ? offsets_.OffsetOf(a) : 0;
    const std::int64_t removedLength = reporting ? offsets_.OffsetOf(b) - where : 0;
    if (record)
        history_.Record(a, text_.Text(a, b), text, cursor_.Position());
    text_.Remove(a, b);
    const TextPos end = text_.Insert(a, text);
    offsets_.LinesChangedFrom(a.line);
    layout_.Update(text_, a.line, b.line - a.line + 1, end.line - a.line + 1);
    cursor_.LayoutChanged();
    if (reporting)
        ReportTextChange(where, removedLength, ToQString(text));
    UpdateScrollBar();
    // MoveCaret rather than Go, which would end the run of typing at each edit. It comes after the
    // text's report, because the caret's offset is counted in the new text.
    MoveCaret(caret.value_or(end), false);
    emit textChanged();
}

void TMemo::insertText(const QString& text)
{
    // The normalized text is a temporary that lives until Replace returns; nothing may keep the
    // view of it longer.
    Replace(SelectionStart(), SelectionEnd(), View(Normalized(text)), true);
}

// `other` may lie on either side of the caret, so the two are put in order for Replace. Where they
// are equal there is nothing to delete, and neither an undo step nor textChanged results.
void TMemo::DeleteSelectionOr(TextPos other)
{
    const TextPos caret = cursor_.Position();
    if (HasSelection())
        Replace(SelectionStart(), SelectionEnd(), {}, true);
    else if (other != caret)
        Replace(std::min(other, caret), std::max(other, caret), {}, true);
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
    if (accessible::Listening())
        ReportCaret();
}

// ---- Reports to assistive tools ----------------------------------------------------------
// Sent only while one listens; offsets as MemoAccessible counts them.

void TMemo::ReportTextChange(std::int64_t at, std::int64_t removed, const QString& come)
{
    // Removed text is reported by its length, as Qt's own text boxes do: it is not
    // copied for the report.
    const QString gone = Placeholder(removed);
    if (gone.isEmpty() && come.isEmpty())
        return;
    const int where = Clamped(at);
    // A replacement is told as one event, not as a removal and an insertion. Putting "ab" in place
    // of 3 characters at offset 10 sends three spaces as the old text and "ab" as the new, both at
    // 10.
    if (!gone.isEmpty() && !come.isEmpty()) {
        QAccessibleTextUpdateEvent event(this, where, gone, come);
        accessible::Send(event);
    } else if (!gone.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, where, gone);
        accessible::Send(event);
    } else {
        QAccessibleTextInsertEvent event(this, where, come);
        accessible::Send(event);
    }
}

void TMemo::ReportCaret()
{
    const int caret = Clamped(offsets_.OffsetOf(cursor_.Position()));
    const int start = HasSelection() ? Clamped(offsets_.OffsetOf(SelectionStart())) : 0;
    const int end = HasSelection() ? Clamped(offsets_.OffsetOf(SelectionEnd())) : 0;
    // Without a selection both ends are 0, so dropping one from 5 to 9 sends a single event with 0
    // and 0, and further plain moves send none. The caret is compared separately below; it starts
    // as -1, which no clamped offset equals, so its first report goes out even at offset 0.
    if (start != reported_.selectionStart || end != reported_.selectionEnd) {
        reported_.selectionStart = start;
        reported_.selectionEnd = end;
        QAccessibleTextSelectionEvent event(this, start, end);
        event.setCursorPosition(caret);
        accessible::Send(event);
    }
    if (caret != reported_.caret) {
        reported_.caret = caret;
        QAccessibleTextCursorEvent event(this, caret);
        accessible::Send(event);
    }
}

void TMemo::SetHideSelection(bool hide)
{
    hideSelection_ = hide;
    viewport()->update();
}

void TMemo::SetSelection(TextPos anchor, TextPos caret)
{
    history_.EndTyping();
    // The first move drops the old selection and sets the anchor, the second extends from it;
    // `caret` may come before `anchor`.
    cursor_.MoveTo(anchor, false);
    cursor_.MoveTo(caret, true);
    CaretMoved();
}

void TMemo::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Only another number of columns changes where lines wrap; a change of height alone just needs
    // a new scroll range.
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
    // The flash time covers a whole cycle, shown and hidden, so 1000 ms toggles the caret every
    // 500 ms. Zero or less means a caret that does not blink, and it then stays shown.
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
        // With rows 16 high and a viewport 200 high, y = -20 gives -(1 + 20 / 16) = -2 rows, and y
        // = 240 is 41 beyond, giving 1 + 41 / 16 = 3 rows.
        const int rows = (beyond < 0 ? -1 : 1) * (1 + std::abs(beyond) / rowHeight_);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rows);
        // The mouse has not moved but the text under it has, so the same point now names another
        // place.
        DragTo(dragPoint_);
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

void TMemo::inputMethodEvent(QInputMethodEvent* event)
{
    // Committed text goes in before the new composition is taken over, so that the composition
    // stands at the caret after it. An empty commit must not reach insertText, which would delete
    // the selection.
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
        // CaretRect counts from the viewport's corner and the input method from the box's, hence
        // the shift by the viewport's position.
        return QRectF(preedit_.CaretIn(CaretRect(), font()).translated(viewport()->pos()));
    case Qt::ImFont:
        return font();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

}  // namespace vcl
