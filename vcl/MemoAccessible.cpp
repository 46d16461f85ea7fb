/*
 * Presents the text box to assistive tools as one editable text, addressed by offsets over the
 * whole of it. Qt gets the interfaces from Factory, once Install has registered it. Incoming
 * offsets become places in the line store through the box's own offset table, and answers go back
 * the same way, cut to the int range of Qt's interface. Questions about the character, word, row,
 * sentence or paragraph at, before or after an offset share UnitAt, which finds the range in 64
 * bits. Changes go through the box's selection and its insertText, so they follow the same path as
 * its own edits.
 */
#include "vcl/MemoAccessible.h"

#include "textstore/TextCursor.h"
#include "textstore/WordBoundary.h"
#include "vcl/Memo.h"
#include "vcl/QtStrings.h"

#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace vcl {

using textstore::LineStore;
using textstore::TextPos;

namespace {

// Characters on each side of an offset looked at to find a word or a sentence in a
// long line.
constexpr std::size_t kContext = 4096;

// The box's viewport takes the keyboard for the box (it is the box's focus proxy) but
// is not what has the focus: the box is.
class ViewportAccessible final : public QAccessibleWidget {
public:
    explicit ViewportAccessible(QWidget* viewport) : QAccessibleWidget(viewport, QAccessible::Client) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        state.focusable = false;
        return state;
    }
};

// Qt asks with the name of the object's class and then with those of its base classes, so a class
// derived from TMemo gets here too. A null answer lets Qt go on to its other factories.
QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TMemo::staticMetaObject.className())) {
        if (auto* memo = qobject_cast<TMemo*>(object))
            return new MemoAccessible(memo);
    } else if (className == QLatin1String("QWidget")) {
        // A viewport is a plain QWidget, a name shared by many widgets, so it is known by its
        // parent being a box and by being that box's viewport.
        auto* memo = object != nullptr ? qobject_cast<TMemo*>(object->parent()) : nullptr;
        if (memo != nullptr && memo->viewport() == object)
            return new ViewportAccessible(memo->viewport());
    }
    return nullptr;
}

}  // namespace

MemoAccessible::MemoAccessible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

void MemoAccessible::Install()
{
    QAccessible::installFactory(Factory); // Qt ignores a factory it has already
}

TMemo* MemoAccessible::Memo() const
{
    return static_cast<TMemo*>(object());
}

const LineStore& MemoAccessible::Lines() const
{
    return Memo()->Lines();
}

// ---- Offsets ----------------------------------------------------------------------------

std::int64_t MemoAccessible::OffsetOf(TextPos pos) const
{
    return Memo()->Offsets().OffsetOf(pos);
}

TextPos MemoAccessible::PosOf(std::int64_t offset) const
{
    return Memo()->Offsets().PosOf(offset);
}

std::int64_t MemoAccessible::Count() const
{
    return Memo()->Offsets().Size();
}

// A place beyond INT_MAX, in a text of more than 2147483647 characters, is told as INT_MAX rather
// than wrapping to a negative number.
int MemoAccessible::Clamp(std::int64_t offset)
{
    return static_cast<int>(std::clamp<std::int64_t>(offset, 0, INT_MAX));
}

// ---- QAccessibleInterface ---------------------------------------------------------------

void* MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::TextInterface:
        // The cast to the exact base matters: the result travels as void*, and each base may lie
        // at another address within this object.
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

// The box's parts a screen reader may visit: its scroll bar while shown. The viewport is
// not one: what it shows is the box's own text.
QList<QWidget*> MemoAccessible::Parts() const
{
    // Built anew at each call, so childCount, child and indexOfChild agree as long as the widgets
    // do not change in between. Windows owned by the box, such as a menu, are left out. isHidden
    // is asked rather than isVisible, so a part still counts while the box itself is not on
    // screen.
    QList<QWidget*> parts;
    for (QObject* child : Memo()->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget != Memo()->viewport() && !widget->isWindow() && !widget->isHidden())
            parts.append(widget);
    }
    return parts;
}

int MemoAccessible::childCount() const
{
    return static_cast<int>(Parts().size());
}

QAccessibleInterface* MemoAccessible::child(int index) const
{
    const QList<QWidget*> parts = Parts();
    return index >= 0 && index < parts.size() ? QAccessible::queryAccessibleInterface(parts.at(index)) : nullptr;
}

int MemoAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // An object that is not a widget, or a widget Parts leaves out such as the viewport, is not
    // found and gives -1.
    return child == nullptr ? -1 : static_cast<int>(Parts().indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessible::State MemoAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

// ---- QAccessibleTextInterface -----------------------------------------------------------

void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const textstore::TextCursor& cursor = Memo()->Cursor();
    // Both offsets are already 0 here, which is the answer for an index other than 0 and for a box
    // without a selection.
    if (selectionIndex != 0 || !cursor.HasSelection())
        return;
    *startOffset = Clamp(OffsetOf(cursor.SelectionStart()));
    *endOffset = Clamp(OffsetOf(cursor.SelectionEnd()));
}

int MemoAccessible::selectionCount() const
{
    return Memo()->Cursor().HasSelection() ? 1 : 0;
}

void MemoAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset); // the box has one selection
}

void MemoAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        // Selecting from the caret to the caret drops the selection; the text and the caret stay
        // as they are.
        const TextPos caret = Memo()->Caret();
        Memo()->SetSelection(caret, caret);
    }
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The end offset becomes the caret: from 9 to 4 selects backwards and leaves the caret at 4.
    if (selectionIndex == 0)
        Memo()->SetSelection(PosOf(startOffset), PosOf(endOffset));
}

int MemoAccessible::cursorPosition() const
{
    return Clamp(OffsetOf(Memo()->Caret()));
}

void MemoAccessible::setCursorPosition(int position)
{
    const TextPos at = PosOf(position);
    Memo()->SetSelection(at, at);
}

QString MemoAccessible::text(int startOffset, int endOffset) const
{
    // An empty or reversed range is answered here, so that the store is asked only for places in
    // order.
    if (endOffset <= startOffset)
        return {};
    return ToQString(Lines().Text(PosOf(startOffset), PosOf(endOffset)));
}

int MemoAccessible::characterCount() const
{
    return Clamp(Count());
}

// Returns the unit holding `offset` as a start and an end, the end not included. In "ab cd\nef",
// which has 8 offsets with the break at 5, offset 3 gives the paragraph {0, 6}, its break
// included, and offset 7 gives {6, 8}, as the last line has no break.
std::pair<std::int64_t, std::int64_t> MemoAccessible::UnitAt(std::int64_t offset, QAccessible::TextBoundaryType type) const
{
    const LineStore& lines = Lines();
    const std::int64_t count = Count();
    offset = std::clamp<std::int64_t>(offset, 0, count);
    if (type == QAccessible::NoBoundary)
        return {0, count};
    const TextPos pos = PosOf(offset);
    const std::int64_t lineStart = offset - static_cast<std::int64_t>(pos.col);
    const auto line = lines.Line(pos.line);
    const auto lineEnd = lineStart + static_cast<std::int64_t>(line.size());
    const bool lastLine = pos.line + 1 == lines.LineCount();
    // A line's break belongs to its last unit of a line, sentence or paragraph, and is a
    // unit of its own for characters and words.
    const std::int64_t breakEnd = lastLine ? lineEnd : lineEnd + 1;

    switch (type) {
    case QAccessible::ParagraphBoundary:
        return {lineStart, breakEnd};
    case QAccessible::LineBoundary: {
        // A row of the wrapped text, as the box shows it.
        const textstore::TextCursor& cursor = Memo()->Cursor();
        // The row's start and end are columns of its line. Take a line of 25 characters starting
        // at offset 100, wrapped after 10 and 20 and followed by another line: offset 112 gives
        // {110, 120}, while offset 123 is on the last row, which does not wrap, and gives {120,
        // 126} with the break.
        const textstore::Row row = cursor.RowAt(cursor.RowOf(textstore::CaretPlace{pos}));
        const std::int64_t end = row.wraps ? lineStart + static_cast<std::int64_t>(row.end) : breakEnd;
        return {lineStart + static_cast<std::int64_t>(row.start), end};
    }
    case QAccessible::WordBoundary:
    case QAccessible::CharBoundary:
    case QAccessible::SentenceBoundary: {
        // No character stands at a line's end, so this case must be settled before the searches
        // below. For characters and words the unit is the break, one offset long; at the end of
        // the whole text it is empty, {8, 8} in a text of 8.
        if (pos.col == line.size())
            return type == QAccessible::SentenceBoundary || lastLine ? std::pair{offset, breakEnd} : std::pair{offset, offset + 1};
        if (type == QAccessible::WordBoundary) {
            // The box's own words, as double-click and Ctrl+Left/Right have them.
            const auto [from, to] = textstore::WordAt(line, pos.col);
            return {lineStart + static_cast<std::int64_t>(from), lineStart + static_cast<std::int64_t>(to)};
        }
        // Only a window around the offset is copied and searched, so the cost does not grow with
        // the line. At column 10000 of a line of 50000 it runs from 5904 to 14096; a sentence
        // reaching beyond it is cut at its edge.
        const std::size_t from = pos.col > kContext ? pos.col - kContext : 0;
        const std::size_t to = std::min(line.size(), pos.col + kContext);
        const QString around = ToQString(line.substr(from, to - from));
        const auto kind = type == QAccessible::CharBoundary ? QTextBoundaryFinder::Grapheme : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(kind, around);
        finder.setPosition(static_cast<qsizetype>(pos.col - from));
        // An offset that already starts a unit must stay, as toPreviousBoundary would step back to
        // the unit before. For a letter and its combining accent at 4 and 5, both offsets give 4
        // to 6.
        qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
        // The search backwards may have moved the finder, so it is set to the offset again before
        // it looks ahead.
        finder.setPosition(static_cast<qsizetype>(pos.col - from));
        qsizetype end = finder.toNextBoundary();
        // The finder answers -1 where it has no boundary to give; the window's edge is taken
        // instead.
        if (start < 0)
            start = 0;
        if (end < 0)
            end = around.size();
        // The finder counts from the window's start; adding the line's offset and the window's
        // column turns its answers into offsets of the whole text.
        const std::int64_t base = lineStart + static_cast<std::int64_t>(from);
        const std::int64_t unitEnd = base + end;
        // A line's last sentence takes its break with it.
        return {base + start, type == QAccessible::SentenceBoundary && unitEnd == lineEnd ? breakEnd : unitEnd};
    }
    default:
        return {offset, offset};
    }
}

QString MemoAccessible::Unit(std::pair<std::int64_t, std::int64_t> unit, int* startOffset, int* endOffset) const
{
    *startOffset = Clamp(unit.first);
    *endOffset = Clamp(unit.second);
    // Reads the text by the clamped offsets, so that it matches the range told to the caller.
    return text(*startOffset, *endOffset);
}

QString MemoAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                     int* endOffset) const
{
    return Unit(UnitAt(offset, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    const auto at = UnitAt(offset, boundaryType);
    // Nothing lies before a unit that starts the text, and without boundaries the whole text is
    // one unit; -1 for both offsets says so.
    if (at.first <= 0 || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The offset just before this unit belongs to the previous one, whatever its length. In "ab
    // cd\nef" the paragraph at 7 starts at 6, and offset 5, the break, leads to {0, 6}.
    return Unit(UnitAt(at.first - 1, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    const auto at = UnitAt(offset, boundaryType);
    // A unit's end is the next unit's first offset, so the search can go on from there unless the
    // text ends. An empty unit must stop it, because its end is its own start and would give the
    // same unit again.
    if (at.second >= Count() || at.second <= at.first || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return Unit(UnitAt(at.second, boundaryType), startOffset, endOffset);
}

QRect MemoAccessible::characterRect(int offset) const
{
    const QRect cell = Memo()->CharacterRect(PosOf(offset));
    return {Memo()->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
}

int MemoAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = Memo()->viewport()->mapFromGlobal(point);
    // PositionAt gives the nearest text even for a point outside, so points on the frame or the
    // scroll bar have to be turned away first.
    if (!Memo()->viewport()->rect().contains(local))
        return -1;
    return Clamp(OffsetOf(Memo()->PositionAt(local)));
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    (void)endIndex; // the start in view is what counts: a long text cannot all be
    const QRect cell = Memo()->CharacterRect(PosOf(startIndex));
    // The scroll bar counts rows, so pixels are divided by a cell's height; the 1 keeps a cell
    // without height from dividing by zero.
    const int rows = cell.height() > 0 ? cell.height() : 1;
    QScrollBar* bar = Memo()->verticalScrollBar();
    const int height = Memo()->viewport()->height();
    // Scrolls by the fewest rows that bring the whole cell into view, and not at all if it is
    // there already. With rows 16 high, a top at -20 goes up (20 + 15) / 16 = 2 rows. In a
    // viewport 300 high, a bottom at 330 goes down 30 / 16 + 1 = 2 rows, to 298. The caret does
    // not move.
    if (cell.top() < 0)
        bar->setValue(bar->value() - (-cell.top() + rows - 1) / rows);
    else if (cell.bottom() >= height)
        bar->setValue(bar->value() + (cell.bottom() - height) / rows + 1);
}

QString MemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One font and colour throughout: the whole text is one run.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// ---- QAccessibleEditableTextInterface ----------------------------------------------------

void MemoAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void MemoAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

// An end before the start counts as the start, so the call becomes a plain insertion there. An
// empty `text` deletes the range. The user's own selection is lost, and the caret ends after the
// new text.
void MemoAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // An edit as typing makes one: it can be undone.
    Memo()->SetSelection(PosOf(startOffset), PosOf(std::max(startOffset, endOffset)));
    Memo()->insertText(text);
}

}  // namespace vcl
