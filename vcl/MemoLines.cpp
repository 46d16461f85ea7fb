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
    // Every line of the listing comes from at least one byte of the file and has at
    // most as many characters as its line of the file has bytes, so the file's size
    // bounds both. Failing that much room, the usual kind of file, 16-byte records of
    // 44 bytes a line, is planned for, and the store grows past it as needed.
    if (expectedBytes_ != 0) {
        const auto bytes = static_cast<std::size_t>(std::min<std::uint64_t>(expectedBytes_, SIZE_MAX / 16));
        if (!lines_.Reserve(bytes + 1, bytes + 1))
            lines_.Reserve(bytes / 40 + 1, bytes / 2 + 1);
    }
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
