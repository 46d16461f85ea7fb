#pragma once
// The text of the text box, kept compact: all characters in one UTF-16 buffer, each line
// a span of it. Millions of short lines cost 16 bytes each plus their characters; an
// edited line is written anew at the end of the buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace textstore {

// A place in the text: a line, and a character (UTF-16 code unit) index within it, both
// 0-based: {0, 0} is before the first character.
struct TextPos {
    std::size_t line = 0;
    std::size_t col = 0;

    friend bool operator==(const TextPos& a, const TextPos& b) { return a.line == b.line && a.col == b.col; }
    friend bool operator!=(const TextPos& a, const TextPos& b) { return !(a == b); }
    friend bool operator<(const TextPos& a, const TextPos& b)
    {
        return a.line != b.line ? a.line < b.line : a.col < b.col;
    }
};

class LineStore {
public:
    LineStore(); // one empty line

    std::size_t LineCount() const { return lines_.size(); }
    std::u16string_view Line(std::size_t i) const
    {
        return {chars_.data() + lines_[i].start, lines_[i].length};
    }
    TextPos End() const { return {lines_.size() - 1, lines_.back().length}; }

    // Appends a line of Latin-1 text followed by a line break, as adding a line to a
    // text box does: the text then ends with an empty line.
    void AddLine(std::string_view latin1);

    // The text from a to b, lines joined with "\n".
    std::u16string Text(TextPos a, TextPos b) const;
    // Inserts text ("\n" breaks lines) at `at`; returns where the inserted text ends.
    TextPos Insert(TextPos at, std::u16string_view text);
    // Removes the text from a to b (a <= b).
    void Remove(TextPos a, TextPos b);

    // The position right after `text` when it is inserted at `at`.
    static TextPos EndOf(TextPos at, std::u16string_view text);

private:
    struct Span {
        std::uint64_t start;
        std::uint32_t length;
    };
    Span Store(std::u16string_view a, std::u16string_view b = {});
    // Rewrites the buffer without the old copies of edited lines once they outweigh
    // the text itself.
    void CompactIfWasteful();

    std::u16string chars_;
    std::vector<Span> lines_;
    std::size_t unused_ = 0; // characters of chars_ no line refers to any more
};

}  // namespace textstore
