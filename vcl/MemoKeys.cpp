/*
 * Maps a key event to one action without touching the text box or keeping state. ActionOf tries
 * the caret motions, then the editing commands, then a few fixed combinations, and last asks
 * whether the key types text. The first match wins, so the order matters wherever a combination
 * fits more than one entry.
 */
#include "vcl/MemoKeys.h"

#include <QKeyEvent>

namespace vcl {

namespace {

using Motion = textstore::TextCursor::Motion;

// One row pairs a platform binding with a caret motion; extend tells whether the selection grows
// or the caret just moves. Each motion therefore has two rows, one for each value.
struct KeyMotion {
    QKeySequence::StandardKey key;
    Motion motion;
    bool extend;
};

// The caret keys, as the platform binds them.
constexpr KeyMotion kKeyMotions[] = {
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

using Command = MemoCommand;

struct KeyCommand {
    QKeySequence::StandardKey key;
    Command command;
};

// The editing keys, as the platform binds them, in the order they are tried.
constexpr KeyCommand kKeyCommands[] = {
    {QKeySequence::Undo, Command::Undo},
    {QKeySequence::Redo, Command::Redo},
    {QKeySequence::Copy, Command::Copy},
    {QKeySequence::Cut, Command::Cut},
    {QKeySequence::Paste, Command::Paste},
    {QKeySequence::SelectAll, Command::SelectAll},
    {QKeySequence::MoveToNextPage, Command::NextPage},
    {QKeySequence::SelectNextPage, Command::SelectNextPage},
    {QKeySequence::MoveToPreviousPage, Command::PreviousPage},
    {QKeySequence::SelectPreviousPage, Command::SelectPreviousPage},
    {QKeySequence::DeleteStartOfWord, Command::DeleteWordBefore},
    {QKeySequence::DeleteEndOfWord, Command::DeleteWordAfter},
    {QKeySequence::Backspace, Command::DeleteBefore},
    {QKeySequence::Delete, Command::DeleteAfter},
    {QKeySequence::InsertParagraphSeparator, Command::NewLine},
    {QKeySequence::InsertLineSeparator, Command::NewLine},
};

}  // namespace

// Must give the same answer for the same key each time: the text box asks once to claim the key
// from shortcuts and again to carry it out. None means the key is not the box's and stays free for
// others.
KeyAction ActionOf(const QKeyEvent& event)
{
    for (const KeyMotion& motion : kKeyMotions) {
        // A platform can bind several combinations to one standard key, and matches checks them
        // all. As this table comes first, a combination bound to both a motion and an edit moves
        // the caret.
        if (event.matches(motion.key))
            return {Command::Move, motion.motion, motion.extend};
    }
    for (const KeyCommand& command : kKeyCommands) {
        if (event.matches(command.key))
            return {command.command};
    }
    // The keypad flag is dropped because the tests below compare modifiers exactly, and an extra
    // flag would make them fail.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // Alt+Backspace undoes and Alt+Shift+Backspace redoes, as in a system text box,
    // wherever the platform's bindings lack them.
    if (event.key() == Qt::Key_Backspace && modifiers == Qt::AltModifier)
        return {Command::Undo};
    // Shift has to be tested together with Alt here: the line above accepts Alt alone, and the
    // Shift+Backspace test below rejects anything with Alt.
    if (event.key() == Qt::Key_Backspace && modifiers == (Qt::AltModifier | Qt::ShiftModifier))
        return {Command::Redo};
    // Shift+Backspace deletes too, as in a system text box.
    if (event.key() == Qt::Key_Backspace && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier)
        return {Command::DeleteBefore};
    // Exact modifiers again: Ctrl+Menu or a plain F10 falls through and, having no printable text,
    // ends as None.
    if ((event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier))
        return {Command::ContextMenu};
    const QString text = event.text();
    // Ctrl, Alt or Meta marks a command and not typing, so Alt+X stays free for a menu even though
    // it carries the text "x". The group switch modifier lifts this, because characters on a
    // keyboard's other group are typed with it.
    const bool command = (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                         && !(modifiers & Qt::GroupSwitchModifier);
    // The empty test must come first, since at(0) needs a character; pressing Shift alone gives no
    // text. Control characters such as Escape or Tab are not printable and so are not typed.
    if (text.isEmpty() || command || !text.at(0).isPrint())
        return {Command::None};
    // The action carries no text; keyPressEvent passes the event's text to Run beside it.
    return {Command::Type};
}

}  // namespace vcl
