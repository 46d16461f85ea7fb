#pragma once
// What a key press asks of the text box, as the platform binds its keys.

#include "textstore/TextCursor.h"

class QKeyEvent;

namespace vcl {

enum class MemoCommand {
    None, // not the box's key
    Move, // the caret moves
    Type, // the key's text is typed
    Undo,
    Redo,
    Copy,
    Cut,
    Paste,
    SelectAll,
    NextPage,
    SelectNextPage,
    PreviousPage,
    SelectPreviousPage,
    DeleteWordBefore,
    DeleteWordAfter,
    DeleteBefore,
    DeleteAfter,
    NewLine,
    ContextMenu,
};

struct KeyAction {
    MemoCommand command = MemoCommand::None;
    // For Move: where to, and whether the selection grows.
    textstore::TextCursor::Motion motion = textstore::TextCursor::Motion::Left;
    bool extend = false;
};

KeyAction ActionOf(const QKeyEvent& event);

}  // namespace vcl
