#include "vcl/MemoAccessible.h"

#include "textstore/TextCursor.h"
#include "vcl/Memo.h"
#include "vcl/QtStrings.h"

#include <QHash>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace vcl {

using textstore::LineStore;
using textstore::TextPos;

namespace {

// Lines a kept line start stands for.
constexpr std::size_t kBlock = 1024;
// Characters on each side of an offset looked at to find a word or a sentence in a
// long line.
constexpr std::size_t kContext = 4096;

// The interface of each text box that has one, to tell it of changes.
QHash<const TMemo*, MemoAccessible*>& Interfaces()
{
    // Never destroyed: interfaces may outlive the end of main().
    static auto* interfaces = new QHash<const TMemo*, MemoAccessible*>;
    return *interfaces;
}

MemoAccessible::Listener& TheListener()
{
    static MemoAccessible::Listener listener;
    return listener;
}

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TMemo::staticMetaObject.className()))
        if (auto* memo = qobject_cast<TMemo*>(object))
            return new MemoAccessible(memo);
    return nullptr;
}

}  // namespace

MemoAccessible::MemoAccessible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText)
{
    Interfaces().insert(memo, this);
}

MemoAccessible::~MemoAccessible()
{
    // The text box may be gone already; only its address is used.
    for (auto it = Interfaces().begin(); it != Interfaces().end();) {
        if (it.value() == this)
            it = Interfaces().erase(it);
        else
            ++it;
    }
}

void MemoAccessible::Install()
{
    QAccessible::installFactory(Factory); // Qt ignores a factory it has already
}

void MemoAccessible::SetListener(Listener listener)
{
    TheListener() = std::move(listener);
}

bool MemoAccessible::Listening()
{
    return QAccessible::isActive() || TheListener() != nullptr;
}

void MemoAccessible::Send(QAccessibleEvent& event)
{
    if (TheListener())
        TheListener()(&event);
    QAccessible::updateAccessibility(&event);
}

TMemo* MemoAccessible::Memo() const
{
    return static_cast<TMemo*>(object());
}

const LineStore& MemoAccessible::Lines() const
{
    return Memo()->Lines();
}

// ---- Reports from the text box ----------------------------------------------------------

void MemoAccessible::TextLoaded(TMemo* memo, std::u16string_view before)
{
    MemoAccessible* self = Interfaces().value(memo);
    if (self != nullptr)
        self->blockStarts_.clear();
    if (!Listening())
        return;
    if (self == nullptr) // made now, for the report
        self = dynamic_cast<MemoAccessible*>(QAccessible::queryAccessibleInterface(memo));
    if (self == nullptr)
        return;
    QAccessibleTextUpdateEvent event(memo, 0, ToQString(before), self->text(0, self->characterCount()));
    event.setCursorPosition(self->cursorPosition());
    Send(event);
}

void MemoAccessible::TextReplaced(TMemo* memo, TextPos at, std::u16string_view removed, std::u16string_view inserted)
{
    MemoAccessible* self = Interfaces().value(memo);
    if (self != nullptr)
        self->Forget(at.line);
    if (!Listening() || (removed.empty() && inserted.empty()))
        return;
    if (self == nullptr)
        self = dynamic_cast<MemoAccessible*>(QAccessible::queryAccessibleInterface(memo));
    if (self == nullptr)
        return;
    const int where = self->Clamp(self->OffsetOf(at));
    if (!removed.empty() && !inserted.empty()) {
        QAccessibleTextUpdateEvent event(memo, where, ToQString(removed), ToQString(inserted));
        Send(event);
    } else if (!removed.empty()) {
        QAccessibleTextRemoveEvent event(memo, where, ToQString(removed));
        Send(event);
    } else {
        QAccessibleTextInsertEvent event(memo, where, ToQString(inserted));
        Send(event);
    }
}

void MemoAccessible::CaretMoved(TMemo* memo)
{
    if (!Listening())
        return;
    auto* self = dynamic_cast<MemoAccessible*>(QAccessible::queryAccessibleInterface(memo));
    if (self == nullptr)
        return;
    const int caret = self->cursorPosition();
    int start = 0;
    int end = 0;
    self->selection(0, &start, &end);
    if (start != self->reportedSelStart_ || end != self->reportedSelEnd_) {
        self->reportedSelStart_ = start;
        self->reportedSelEnd_ = end;
        QAccessibleTextSelectionEvent event(memo, start, end);
        event.setCursorPosition(caret);
        Send(event);
    }
    if (caret != self->reportedCaret_) {
        self->reportedCaret_ = caret;
        QAccessibleTextCursorEvent event(memo, caret);
        Send(event);
    }
}

// ---- Offsets ----------------------------------------------------------------------------

std::int64_t MemoAccessible::LineStart(std::size_t line) const
{
    const LineStore& lines = Lines();
    line = std::min(line, lines.LineCount() - 1);
    const std::size_t block = line / kBlock;
    if (blockStarts_.empty())
        blockStarts_.push_back(0);
    while (blockStarts_.size() <= block) {
        std::int64_t offset = blockStarts_.back();
        const std::size_t first = (blockStarts_.size() - 1) * kBlock;
        for (std::size_t i = first; i < first + kBlock; ++i)
            offset += static_cast<std::int64_t>(lines.Line(i).size()) + 1;
        blockStarts_.push_back(offset);
    }
    std::int64_t offset = blockStarts_[block];
    for (std::size_t i = block * kBlock; i < line; ++i)
        offset += static_cast<std::int64_t>(lines.Line(i).size()) + 1;
    return offset;
}

std::int64_t MemoAccessible::OffsetOf(TextPos pos) const
{
    const LineStore& lines = Lines();
    const std::size_t line = std::min(pos.line, lines.LineCount() - 1);
    return LineStart(line) + static_cast<std::int64_t>(std::min(pos.col, lines.Line(line).size()));
}

TextPos MemoAccessible::PosOf(std::int64_t offset) const
{
    const LineStore& lines = Lines();
    const std::size_t count = lines.LineCount();
    offset = std::max<std::int64_t>(offset, 0);
    // Block by block to the block that holds the offset, then line by line.
    std::size_t block = 0;
    for (;;) {
        const std::size_t next = block + 1;
        if (next * kBlock >= count)
            break;
        LineStart(next * kBlock); // keeps that block's start
        if (blockStarts_[next] > offset)
            break;
        block = next;
    }
    std::size_t line = block * kBlock;
    std::int64_t start = blockStarts_.empty() ? 0 : blockStarts_[block];
    while (line + 1 < count && start + static_cast<std::int64_t>(lines.Line(line).size()) < offset) {
        start += static_cast<std::int64_t>(lines.Line(line).size()) + 1;
        ++line;
    }
    const auto col = static_cast<std::size_t>(std::min<std::int64_t>(offset - start, static_cast<std::int64_t>(lines.Line(line).size())));
    return {line, col};
}

std::int64_t MemoAccessible::Count() const
{
    return OffsetOf(Lines().End());
}

int MemoAccessible::Clamp(std::int64_t offset) const
{
    return static_cast<int>(std::clamp<std::int64_t>(offset, 0, INT_MAX));
}

void MemoAccessible::Forget(std::size_t line)
{
    if (blockStarts_.size() > line / kBlock + 1)
        blockStarts_.resize(line / kBlock + 1);
}

// ---- QAccessibleInterface ---------------------------------------------------------------

void* MemoAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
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

QString MemoAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return Memo()->toPlainText();
    return QAccessibleWidget::text(t);
}

void MemoAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t == QAccessible::Value)
        setCurrentValue(text);
    else
        QAccessibleWidget::setText(t, text);
}

// ---- QAccessibleTextInterface -----------------------------------------------------------

void MemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const textstore::TextCursor& cursor = Memo()->Cursor();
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
        const TextPos caret = Memo()->Caret();
        Memo()->SetSelection(caret, caret);
    }
}

void MemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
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
    if (endOffset <= startOffset)
        return {};
    return ToQString(Lines().Text(PosOf(startOffset), PosOf(endOffset)));
}

int MemoAccessible::characterCount() const
{
    return Clamp(Count());
}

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
        const textstore::Row row = cursor.RowAt(cursor.RowOf(textstore::CaretPlace{pos}));
        const std::int64_t end = row.wraps ? lineStart + static_cast<std::int64_t>(row.end) : breakEnd;
        return {lineStart + static_cast<std::int64_t>(row.start), end};
    }
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        if (pos.col == line.size())
            return type == QAccessible::SentenceBoundary || lastLine ? std::pair{offset, breakEnd} : std::pair{offset, offset + 1};
        const std::size_t from = pos.col > kContext ? pos.col - kContext : 0;
        const std::size_t to = std::min(line.size(), pos.col + kContext);
        const QString around = ToQString(line.substr(from, to - from).ToUtf16());
        const auto kind = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                          : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                              : QTextBoundaryFinder::Sentence;
        QTextBoundaryFinder finder(kind, around);
        finder.setPosition(static_cast<qsizetype>(pos.col - from));
        qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
        finder.setPosition(static_cast<qsizetype>(pos.col - from));
        qsizetype end = finder.toNextBoundary();
        if (start < 0)
            start = 0;
        if (end < 0)
            end = around.size();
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
    if (at.first <= 0 || boundaryType == QAccessible::NoBoundary) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return Unit(UnitAt(at.first - 1, boundaryType), startOffset, endOffset);
}

QString MemoAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    const auto at = UnitAt(offset, boundaryType);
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
    if (!Memo()->viewport()->rect().contains(local))
        return -1;
    return Clamp(OffsetOf(Memo()->PositionAt(local)));
}

void MemoAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    (void)endIndex; // the start in view is what counts: a long text cannot all be
    const QRect cell = Memo()->CharacterRect(PosOf(startIndex));
    const int rows = cell.height() > 0 ? cell.height() : 1;
    QScrollBar* bar = Memo()->verticalScrollBar();
    const int height = Memo()->viewport()->height();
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

void MemoAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // An edit as typing makes one: it can be undone.
    Memo()->SetSelection(PosOf(startOffset), PosOf(std::max(startOffset, endOffset)));
    Memo()->insertText(text);
}

// ---- QAccessibleValueInterface -----------------------------------------------------------

QVariant MemoAccessible::currentValue() const
{
    return Memo()->toPlainText();
}

void MemoAccessible::setCurrentValue(const QVariant& value)
{
    replaceText(0, characterCount(), value.toString());
}

QVariant MemoAccessible::maximumValue() const
{
    return {};
}

QVariant MemoAccessible::minimumValue() const
{
    return {};
}

QVariant MemoAccessible::minimumStepSize() const
{
    return {};
}

}  // namespace vcl
