#pragma once
// The text of the text box, kept compact. A line whose characters are all up to U+00FF
// (every listing line) is kept one byte a character in one buffer; a line that needs
// more is kept as UTF-16 in a second one. Each line is a span of its buffer: 8 bytes
// while the buffers are under 4 GiB, 16 beyond. An edited line is written anew at the
// end of a buffer, and the buffers are compacted once old copies outweigh the text.

#include "textstore/LineText.h"
#include "textstore/PlainArray.h"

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

    std::size_t LineCount() const { return short_.size() + long_.size(); }
    LineText Line(std::size_t i) const
    {
        return longOffsets_ ? View(long_[i]) : View(short_[i]);
    }
    TextPos End() const { return {LineCount() - 1, Line(LineCount() - 1).size()}; }
    // Whether every character of a line is printable ASCII (' ' to '~'), and so takes
    // one cell of a fixed-pitch font. Known without reading the line.
    bool IsPrintableAscii(std::size_t i) const
    {
        return ((longOffsets_ ? long_[i].form : short_[i].form) & kPrintable) != 0;
    }

    // Makes room for `lines` more lines of `latin1Chars` characters in all, so that
    // adding them moves nothing. A generous bound is fine: room never written costs
    // no memory. Returns false, reserving less, when the system cannot give that much
    // room; the store then grows as it goes.
    bool Reserve(std::size_t lines, std::size_t latin1Chars);
    // Appends a line of Latin-1 text followed by a line break, as adding a line to a
    // text box does: the text then ends with an empty line.
    void AddLine(std::string_view latin1);

    // The text from a to b (a <= b), lines joined with "\n".
    std::u16string Text(TextPos a, TextPos b) const;
    // Its length in UTF-16 code units, and the text itself written to `out`, which has
    // room for that many: a long text is built in one pass, with nothing moved twice.
    std::size_t TextSize(TextPos a, TextPos b) const;
    void CopyText(TextPos a, TextPos b, char16_t* out) const;
    // Inserts text ("\n" breaks lines) at `at`; returns where the inserted text ends.
    TextPos Insert(TextPos at, std::u16string_view text);
    // Removes the text from a to b (a <= b).
    void Remove(TextPos a, TextPos b);

    // The position right after `text` when it is inserted at `at`.
    static TextPos EndOf(TextPos at, std::u16string_view text);

private:
    // A line's place: where it starts in its buffer, its length, and which buffer.
    struct Span {
        std::uint64_t start = 0;
        std::uint32_t length = 0;
        bool utf16 = false;
        bool printable = true;
    };
    // Spans as kept: `form` holds the length and two flags in its top bits.
    static constexpr std::uint32_t kUtf16 = 0x80000000u;
    static constexpr std::uint32_t kPrintable = 0x40000000u;
    static constexpr std::uint32_t kLength = 0x3FFFFFFFu;
    static std::uint32_t Form(const Span& span)
    {
        return span.length | (span.utf16 ? kUtf16 : 0) | (span.printable ? kPrintable : 0);
    }
    struct ShortSpan {
        std::uint32_t start;
        std::uint32_t form;
    };
    struct LongSpan {
        std::uint64_t start;
        std::uint32_t form;
    };

    template <class Kept>
    LineText View(const Kept& s) const
    {
        const std::size_t length = s.form & kLength;
        if (s.form & kUtf16)
            return std::u16string_view(wide_.data() + s.start, length);
        return std::string_view(narrow_.data() + s.start, length);
    }
    Span SpanOf(std::size_t i) const;
    void SetSpan(std::size_t i, const Span& span);
    void InsertSpans(std::size_t at, const std::vector<Span>& spans);
    void EraseSpans(std::size_t from, std::size_t to);
    void PushSpan(const Span& span);
    // Switches to 64-bit starts once a buffer outgrows 32 bits.
    void MakeRoomForOffset(std::uint64_t end);

    // Writes the joined parts as a new line, one byte a character when they allow.
    // The parts must not point into a buffer that has to grow: see MakeRoom.
    Span Store(LineText a, LineText b = {}, LineText c = {});
    // Lets both buffers take `count` more characters without moving.
    void MakeRoom(std::size_t count);
    // Rewrites the buffers without the old copies of edited lines once they outweigh
    // the text itself.
    void CompactIfWasteful();
    // The characters of `span` are no longer any line's: they count towards compacting.
    void Abandon(const Span& span);

    PlainArray<char> narrow_;      // Latin-1 lines
    PlainArray<char16_t> wide_;    // UTF-16 lines
    PlainArray<ShortSpan> short_;  // the lines, while both buffers are under 4 GiB
    PlainArray<LongSpan> long_;    // the lines, beyond that
    bool longOffsets_ = false;
    std::size_t unusedNarrow_ = 0; // characters no line refers to any more
    std::size_t unusedWide_ = 0;
};

}  // namespace textstore
