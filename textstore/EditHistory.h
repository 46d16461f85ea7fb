#pragma once
// The undo and redo histories of the text box. Each step is one replacement of text.
// A run of typing (text without line breaks inserted where the typing before it ended,
// removing nothing) is one step, until the caret moves otherwise or another edit comes.

#include "textstore/LineStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textstore {

// A replacement of the text from `from` to `to` (0-based places) by `text`, after
// which the caret stands at `caret`.
struct Change {
    TextPos from;
    TextPos to;
    std::u16string_view text;
    TextPos caret;
};

class EditHistory {
public:
    // Records that `removed` at `at` was replaced by `inserted` while the caret stood at
    // `caret`, where undoing puts it back; forgets what was undone.
    void Record(TextPos at, std::u16string removed, std::u16string_view inserted, TextPos caret);
    // The caret moved other than by typing: what is typed next is a step of its own.
    void EndTyping() { typing_ = false; }
    void Clear();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Moves the last step to the other history and returns the change that takes it back
    // (Undo) or does it again (Redo), valid until the history changes; nothing when there
    // is no step. The caller makes the change without recording it.
    std::optional<Change> Undo() { return Step(undo_, redo_, true); }
    std::optional<Change> Redo() { return Step(redo_, undo_, false); }

private:
    struct Edit {
        TextPos at;
        std::u16string removed;
        std::u16string inserted;
        TextPos caret; // before the edit
    };

    std::optional<Change> Step(std::vector<Edit>& from, std::vector<Edit>& to, bool back);

    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
    bool typing_ = false; // the last undo step is typing that may grow
};

}  // namespace textstore
