#include "textstore/LineStore.h"

#include <algorithm>

namespace textstore {

LineStore::LineStore() : lines_{{0, 0}} {}

LineStore::Span LineStore::Store(std::u16string_view a, std::u16string_view b)
{
    const Span span{chars_.size(), static_cast<std::uint32_t>(a.size() + b.size())};
    chars_.append(a);
    chars_.append(b);
    return span;
}

void LineStore::CompactIfWasteful()
{
    if (unused_ < (1u << 20) || unused_ < chars_.size() / 2)
        return;
    std::u16string compact;
    compact.reserve(chars_.size() - unused_);
    for (Span& line : lines_) {
        const std::uint64_t start = compact.size();
        compact.append(chars_, line.start, line.length);
        line.start = start;
    }
    chars_ = std::move(compact);
    unused_ = 0;
}

void LineStore::AddLine(std::string_view latin1)
{
    const Span span{chars_.size(), static_cast<std::uint32_t>(latin1.size())};
    for (const char c : latin1) // each byte widens to its own code
        chars_ += static_cast<char16_t>(static_cast<unsigned char>(c));
    if (lines_.back().length == 0)
        lines_.back() = span;
    else
        lines_.push_back(span);
    lines_.push_back({chars_.size(), 0});
}

std::u16string LineStore::Text(TextPos a, TextPos b) const
{
    if (a.line == b.line)
        return std::u16string(Line(a.line).substr(a.col, b.col - a.col));
    std::u16string text(Line(a.line).substr(a.col));
    for (std::size_t i = a.line + 1; i < b.line; ++i) {
        text += u'\n';
        text += Line(i);
    }
    text += u'\n';
    text += Line(b.line).substr(0, b.col);
    return text;
}

TextPos LineStore::EndOf(TextPos at, std::u16string_view text)
{
    const std::size_t breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n'));
    if (breaks == 0)
        return {at.line, at.col + text.size()};
    return {at.line + breaks, text.size() - text.rfind(u'\n') - 1};
}

TextPos LineStore::Insert(TextPos at, std::u16string_view text)
{
    // Copies, since storing may move the buffer the views point into.
    const std::u16string line(Line(at.line));
    const std::u16string_view head = std::u16string_view(line).substr(0, at.col);
    const std::u16string_view tail = std::u16string_view(line).substr(at.col);
    unused_ += line.size();
    const auto firstBreak = text.find(u'\n');
    if (firstBreak == std::u16string_view::npos) {
        lines_[at.line] = Store(head, text);
        lines_[at.line].length += static_cast<std::uint32_t>(tail.size());
        chars_.append(tail);
        CompactIfWasteful();
        return {at.line, at.col + text.size()};
    }
    std::vector<Span> added;
    lines_[at.line] = Store(head, text.substr(0, firstBreak));
    std::size_t from = firstBreak + 1;
    for (auto next = text.find(u'\n', from); next != std::u16string_view::npos; next = text.find(u'\n', from)) {
        added.push_back(Store(text.substr(from, next - from)));
        from = next + 1;
    }
    added.push_back(Store(text.substr(from), tail));
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at.line + 1), added.begin(), added.end());
    CompactIfWasteful();
    return {at.line + added.size(), text.size() - from};
}

void LineStore::Remove(TextPos a, TextPos b)
{
    if (a == b)
        return;
    const std::u16string head(Line(a.line).substr(0, a.col));
    const std::u16string tail(Line(b.line).substr(b.col));
    for (std::size_t i = a.line; i <= b.line; ++i)
        unused_ += lines_[i].length;
    lines_[a.line] = Store(head, tail);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(a.line + 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(b.line + 1));
    CompactIfWasteful();
}

}  // namespace textstore
