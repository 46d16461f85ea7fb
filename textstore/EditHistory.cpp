/*
 * Keeps undo and redo as two stacks of edits. Record adds to the undo stack or lengthens its top
 * edit, and Step moves an edit across and describes the replacement to make.
 */
#include "textstore/EditHistory.h"

namespace textstore {

void EditHistory::Record(TextPos at, std::u16string removed, std::u16string_view inserted, TextPos caret)
{
    const bool typing = removed.empty() && inserted.find(u'\n') == std::u16string_view::npos;
    redo_.clear();
    // Typing "b" right after "a" makes one edit "ab", which keeps the caret from before the "a".
    if (typing_ && typing && !undo_.empty() && undo_.back().removed.empty()
        && LineStore::EndOf(undo_.back().at, undo_.back().inserted) == at) {
        undo_.back().inserted += inserted; // one undo step for a run of typing
    } else {
        undo_.push_back({at, std::move(removed), std::u16string(inserted), caret});
    }
    typing_ = typing;
}

void EditHistory::Clear()
{
    undo_.clear();
    redo_.clear();
    typing_ = false;
}

std::optional<Change> EditHistory::Step(std::vector<Edit>& from, std::vector<Edit>& to, bool back)
{
    typing_ = false;
    if (from.empty())
        return std::nullopt;
    to.push_back(std::move(from.back()));
    from.pop_back();
    // The returned text is a view into this stored edit, so it must refer to the moved one.
    const Edit& edit = to.back();
    const std::u16string& now = back ? edit.inserted : edit.removed;
    const std::u16string& then = back ? edit.removed : edit.inserted;
    return Change{edit.at, LineStore::EndOf(edit.at, now), then, back ? edit.caret : LineStore::EndOf(edit.at, then)};
}

}  // namespace textstore
