#pragma once
// The text box as the listing's text view. Lines are collected and handed to the text
// box in one step when the listing ends, error or not: adding them one by one would
// take minutes for large files and fill the undo history.

#include "conversion/TextView.h"

#include <string>

class QPlainTextEdit;

namespace vcl {

class MemoLines final : public conversion::TextView {
public:
    explicit MemoLines(QPlainTextEdit* memo) : memo_(memo) {}

    void Clear() override;
    void Add(std::string_view line) override;

    // Puts the collected lines into the text box, each followed by a line break, with
    // the caret at the end and in view. Not an edit: the undo history starts afresh.
    void Show();

private:
    QPlainTextEdit* memo_;
    std::string text_;
    bool cleared_ = false;
};

}  // namespace vcl
