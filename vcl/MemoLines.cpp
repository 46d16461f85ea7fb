#include "vcl/MemoLines.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace vcl {

void MemoLines::Clear()
{
    text_.clear();
    cleared_ = true;
}

void MemoLines::Add(std::string_view line)
{
    text_.append(line);
    text_ += '\n';
}

void MemoLines::Show()
{
    if (!cleared_ && text_.empty())
        return;
    // Listing lines are ASCII.
    memo_->setPlainText(QString::fromLatin1(text_.data(), static_cast<qsizetype>(text_.size())));
    memo_->moveCursor(QTextCursor::End);
    memo_->ensureCursorVisible();
    text_.clear();
    text_.shrink_to_fit();
    cleared_ = false;
}

}  // namespace vcl
