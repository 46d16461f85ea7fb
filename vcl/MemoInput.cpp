/*
 * Turns key presses, mouse actions and menu choices into calls on the text box's caret and editing
 * methods. A key is looked up with ActionOf twice: first in event, where a recognised key is
 * claimed from shortcuts, then in keyPressEvent, which hands the action to Run. A left press
 * places the caret, moves with the button held extend the selection through DragTo, and the
 * release stops the scroll timer and offers the selection to other programs.
 */
#include "vcl/Memo.h"

#include "vcl/MemoKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

// The text box's keys, mouse and context menu.

namespace vcl {

namespace {

constexpr int kDragScrollMs = 50; // how often the view scrolls while a selection is dragged outside

}  // namespace

void TMemo::Run(const KeyAction& action, const QString& typed)
{
    switch (action.command) {
    case MemoCommand::None: break;
    case MemoCommand::Move: Go(action.motion, action.extend); break;
    case MemoCommand::Undo: undo(); break;
    case MemoCommand::Redo: redo(); break;
    case MemoCommand::Copy: copy(); break;
    case MemoCommand::Cut: cut(); break;
    case MemoCommand::Paste: paste(); break;
    case MemoCommand::SelectAll: selectAll(); break;
    case MemoCommand::NextPage: Page(1, false); break;
    case MemoCommand::SelectNextPage: Page(1, true); break;
    case MemoCommand::PreviousPage: Page(-1, false); break;
    case MemoCommand::SelectPreviousPage: Page(-1, true); break;
    case MemoCommand::DeleteWordBefore: DeleteSelectionOr(cursor_.PreviousWord(cursor_.Position())); break;
    case MemoCommand::DeleteWordAfter: DeleteSelectionOr(cursor_.NextWord(cursor_.Position())); break;
    case MemoCommand::DeleteBefore: DeleteSelectionOr(cursor_.Previous(cursor_.Position())); break;
    case MemoCommand::DeleteAfter: DeleteSelectionOr(cursor_.Next(cursor_.Position())); break;
    // The line break is passed as "\n" and not as the key's own text, which for Enter is a
    // carriage return.
    case MemoCommand::NewLine: insertText(QStringLiteral("\n")); break;
    case MemoCommand::ContextMenu: ShowContextMenu(viewport()->mapToGlobal(CaretRect().bottomLeft())); break;
    case MemoCommand::Type: insertText(typed); break;
    }
}

bool TMemo::event(QEvent* event)
{
    // Accepting the override makes Qt deliver the key as an ordinary press afterwards. The key is
    // claimed even when its action has nothing to do, such as undo with an empty history.
    if (event->type() == QEvent::ShortcutOverride
        && ActionOf(*static_cast<QKeyEvent*>(event)).command != MemoCommand::None) {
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
        // Accepted and not ignored, so the Tab does not travel on to the parent widget.
        return;
    }
    const KeyAction action = ActionOf(*event);
    if (action.command == MemoCommand::None) {
        // An ignored key goes on to the parent widget; this is how Escape can still close a dialog
        // around the box.
        event->ignore();
        return;
    }
    event->accept();
    Run(action, event->text());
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
        // The clipboard text is already read by now. If this box owns the primary selection, that
        // text is built on request from the current selection, so moving the caret first would
        // leave nothing to paste.
        setFocus(Qt::MouseFocusReason);
        history_.EndTyping();
        MoveCaret(PlaceAt(point), false);
        if (!text.isEmpty())
            insertText(text);
    } else if (event->button() == Qt::RightButton) {
        const TextPos at = PosAt(point);
        // A right click inside the selection keeps it, so that the menu can act on it. Both ends
        // count as inside: with columns 3 to 7 selected on a line, a click at 3 or 7 keeps the
        // selection and one at 8 moves the caret.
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
    // Kept because a timer event carries no mouse position.
    dragPoint_ = point;
    // The timer is started only when idle, since a restart on each mouse move would keep putting
    // off the next tick.
    const bool outside = point.y() < 0 || point.y() >= viewport()->height();
    if (outside && !dragScroll_.isActive())
        dragScroll_.start(kDragScrollMs, this);
    else if (!outside)
        dragScroll_.stop();
    // Outside the box the caret goes to the nearest row in view; the timer scrolls on.
    const QPoint inside(point.x(), std::clamp(point.y(), 0, kMargin + PageRows() * rowHeight_ - 1));
    // The clamp above ends at the last full row. With 10 rows of 16 pixels, y is at most kMargin +
    // 159, which PlaceAt turns into 159 / 16 = 9, the tenth row from the top. A point on a partly
    // visible row below that also lands on the tenth.
    history_.EndTyping();
    MoveCaret(PlaceAt(inside), true);
}

void TMemo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragScroll_.stop();
        // Offered once at the end of a drag, not on every move. After a plain click nothing is
        // selected, and OfferSelection then leaves the other program's primary selection alone.
        OfferSelection();
    }
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto [from, to] = cursor_.WordAt(PosAt(event->position().toPoint()));
    history_.EndTyping();
    // The first move drops the old selection and fixes the anchor at the word's start; the second
    // extends to its end. Swapping them would lose the selection.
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
    // The enabled states are worked out once, before exec opens the menu and waits for a choice.
    QMenu menu(this);
    menu.addAction(tr("&Undo"), this, &TMemo::undo)->setEnabled(isUndoAvailable());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), this, &TMemo::cut)->setEnabled(HasSelection());
    menu.addAction(tr("&Copy"), this, &TMemo::copy)->setEnabled(HasSelection());
    // Qt may return null here, hence the check below. Text that turns out to be empty does no
    // harm, as paste returns early on it.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    menu.addAction(tr("&Paste"), this, &TMemo::paste)->setEnabled(clipboard != nullptr && clipboard->hasText());
    // The caret's own position is passed, as in cut, so no neighbouring character is named for
    // deletion, unlike with the Delete key.
    menu.addAction(tr("&Delete"), this, [this] { DeleteSelectionOr(cursor_.Position()); })->setEnabled(HasSelection());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &TMemo::selectAll);
    menu.exec(globalPos);
}

}  // namespace vcl
