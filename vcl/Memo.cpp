#include "vcl/Memo.h"

#include "vcl/MemoAccessible.h"
#include "vcl/QtStrings.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QScrollBar>

#include <algorithm>

namespace vcl {

namespace {

using Motion = textstore::TextCursor::Motion;

// Line breaks of any kind become "\n".
QString Normalized(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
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
