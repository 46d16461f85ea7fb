#include "vcl/Memo.h"

#include "vcl/BusyCursor.h"
#include "vcl/LazyText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <optional>

// The text box's whole-text operations and the clipboard.

namespace vcl {

namespace {

// Beyond this many characters or lines an operation takes long enough to show the
// busy cursor.
constexpr std::size_t kLongText = std::size_t{1} << 20;
constexpr std::size_t kLongLines = std::size_t{1} << 15;

// Whether replacing the text from `a` to `b` by `inserted` characters takes long.
bool IsLong(const LineStore& text, TextPos a, TextPos b, std::size_t inserted)
{
    return inserted > kLongText || b.line - a.line > kLongLines || text.TextSize(a, b) > kLongText;
}

}  // namespace

QString TMemo::Text(TextPos a, TextPos b) const
{
    // Written once, in place: a long text is neither grown nor copied again.
    QString text(static_cast<qsizetype>(text_.TextSize(a, b)), Qt::Uninitialized);
    text_.CopyText(a, b, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QString TMemo::toPlainText() const
{
    return Text({}, text_.End());
}

QString TMemo::selectedText() const
{
    return Text(SelectionStart(), SelectionEnd());
}

void TMemo::selectAll()
{
    history_.EndTyping();
    cursor_.MoveTo(TextPos{}, false);
    cursor_.MoveTo(text_.End(), true);
    CaretMoved();
    OfferSelection();
}

void TMemo::OfferSelection() const
{
    // The text is built when another program asks for it, from the selection as it is
    // then; nothing is built for a selection nobody pastes.
    if (HasSelection() && QGuiApplication::clipboard()->supportsSelection()) {
        const QPointer<const TMemo> self(this);
        QGuiApplication::clipboard()->setMimeData(new LazyText([self] { return self ? self->selectedText() : QString(); }),
                                                  QClipboard::Selection);
    }
}

void TMemo::copy() const
{
    if (!HasSelection())
        return;
    std::optional<BusyCursor> busy;
    if (IsLong(text_, SelectionStart(), SelectionEnd(), 0))
        busy.emplace();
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
    if (text.isEmpty())
        return;
    std::optional<BusyCursor> busy;
    if (IsLong(text_, SelectionStart(), SelectionEnd(), static_cast<std::size_t>(text.size())))
        busy.emplace();
    insertText(text);
}

void TMemo::undo()
{
    if (const auto change = history_.Undo()) {
        std::optional<BusyCursor> busy;
        if (IsLong(text_, change->from, change->to, change->text.size()))
            busy.emplace();
        Replace(change->from, change->to, change->text, false, change->caret);
    }
}

void TMemo::redo()
{
    if (const auto change = history_.Redo()) {
        std::optional<BusyCursor> busy;
        if (IsLong(text_, change->from, change->to, change->text.size()))
            busy.emplace();
        Replace(change->from, change->to, change->text, false);
    }
}

}  // namespace vcl
