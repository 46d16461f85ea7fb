#include "vcl/MemoLines.h"

#include "vcl/Memo.h"

namespace vcl {

void MemoLines::Clear()
{
    lines_ = LineStore();
    cleared_ = true;
}

void MemoLines::Add(std::string_view line)
{
    lines_.AddLine(line); // listing lines are ASCII
}

void MemoLines::Show()
{
    if (!cleared_)
        return;
    memo_->SetLines(std::move(lines_));
    lines_ = LineStore();
    cleared_ = false;
}

}  // namespace vcl
