#pragma once
// The text box as the listing's text view. Lines are collected in a compact line store
// and handed to the text box in one step when the listing ends, error or not; the text
// box then draws only what is in view, so even millions of lines load in a moment.

#include "conversion/TextView.h"
#include "textstore/LineStore.h"

#include <cstdint>

namespace vcl {

using textstore::LineStore;

class TMemo;

class MemoLines final : public conversion::TextView {
public:
    explicit MemoLines(TMemo* memo) : memo_(memo) {}

    // Makes room up front for the listing of a file of `fileBytes` bytes, so that the
    // line store grows without moving. Optional: without it the store grows as it goes.
    void ExpectFileSize(std::uint64_t fileBytes);

    // A listing starts by clearing; only a cleared view replaces the text box's text.
    void Clear() override;
    void Add(std::string_view line) override;

    // Puts the collected lines into the text box, each followed by a line break, with
    // the caret at the end and in view. Not an edit: the undo history starts afresh.
    void Show();

private:
    TMemo* memo_;
    LineStore lines_;
    std::uint64_t expectedBytes_ = 0;
    bool cleared_ = false;
};

}  // namespace vcl
