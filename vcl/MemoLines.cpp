#include "vcl/MemoLines.h"

#include "vcl/Memo.h"

#include <algorithm>

namespace vcl {

void MemoLines::ExpectFileSize(std::uint64_t fileBytes)
{
    expectedBytes_ = fileBytes;
}

void MemoLines::Clear()
{
    lines_ = LineStore();
    // A record of n data bytes takes 2n + 12 bytes of the file and gives a line of n
    // characters, so characters stay under half the file; 16-byte records, the usual
    // kind, take 44 bytes a line. Files of shorter lines grow the store past this.
    const auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(expectedBytes_, SIZE_MAX / 2));
    lines_.Reserve(bytes / 40 + 1, bytes / 2 + 1);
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
